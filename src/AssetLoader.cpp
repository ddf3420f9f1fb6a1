/*
 * Reads the art library in steps and passes its byte counts to the preloader. begin() reads up to
 * the two symbols the first frame needs; start() then either drains the library at once or
 * subscribes onTick to the stage, where each tick reads one budget and reports. The runtime is
 * held weakly, so each later method locks it first and does nothing once it is gone.
 */
#include "AssetLoader.h"

#include "Runtime.h"
#include "app/GameApplication.h"
#include "art/Library.h"

namespace mayday {

std::shared_ptr<AssetLoader> AssetLoader::begin(const std::shared_ptr<rt::Runtime>& runtime,
                                                const std::filesystem::path& artDir) {
    auto& lib = runtime->library();
    lib.beginLoad(artDir);
    lib.readFirst({"GameApplication", "preloadercopy"});
    // Stops as well when the whole library is loaded, so art that lacks one of the two symbols
    // cannot keep the loop going.
    while (!lib.loaded() && !(lib.isRead("GameApplication") && lib.isRead("preloadercopy")))
        lib.loadNext();
    return std::shared_ptr<AssetLoader>(new AssetLoader(runtime));
}

bool AssetLoader::done() const {
    auto rt = runtime_.lock();
    // A runtime that is gone counts as done, so nobody waits for reading that can't happen.
    return !rt || rt->library().loaded();
}

void AssetLoader::report() {
    auto rt = runtime_.lock();
    if (!rt || !feedsPreloader_) return;
    auto& lib = rt->library();
    GameApplication::showProgress(static_cast<double>(lib.bytesLoaded()),
                                  static_cast<double>(lib.totalBytes()));
}

void AssetLoader::start(bool atOnce) {
    auto rt = runtime_.lock();
    if (!rt) return;
    // Only a root that shows a preloader waits for the progress reports.
    auto root = std::dynamic_pointer_cast<rt::Container>(rt->stage().getChildAt(0));
    feedsPreloader_ = root && root->getChildByName("prel");
    report();
    if (atOnce) {
        while (rt->library().loadNext()) {
        }
        report();
        return;
    }
    if (!done())
        rt->stage().addEventListener(rt::Event::ENTER_FRAME, shared_from_this(),
                                     &AssetLoader::onTick, rt::Ref::Strong);
}

void AssetLoader::finish() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->stage().removeEventListener(rt::Event::ENTER_FRAME, this, &AssetLoader::onTick);
    while (rt->library().loadNext()) {
    }
}

void AssetLoader::readOneTick(rt::Library& lib) {
    std::uint64_t spent = 0;
    // The first file is read whatever its size, so each tick gets on. With files of 200, 50 and 10
    // KiB, the second fits (250 of 256) and the third (260) waits for the next tick. The size is
    // taken before loadNext(), which moves on to the next file.
    do {
        spent += lib.nextReadBytes();
        lib.loadNext();
    } while (!lib.loaded() && spent + lib.nextReadBytes() <= kReadBytesPerTick);
}

void AssetLoader::onTick(rt::Event&) {
    auto rt = runtime_.lock();
    if (!rt) return;
    try {
        readOneTick(rt->library());
    } catch (const rt::ArtError& e) {
        // Without this the next tick would go on reading after the run has failed.
        rt->stage().removeEventListener(rt::Event::ENTER_FRAME, this, &AssetLoader::onTick);
        rt->app().fail(e.what());
        return;
    }
    // Done: the subscription goes before the last report, which may move the root on.
    if (done()) rt->stage().removeEventListener(rt::Event::ENTER_FRAME, this, &AssetLoader::onTick);
    report();
}

}  // namespace mayday
