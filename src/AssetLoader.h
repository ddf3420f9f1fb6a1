#pragma once

#include <filesystem>
#include <memory>

namespace rt {
class Event;
class Library;
class Runtime;
}  // namespace rt

namespace mayday {

// Reads the art library while the preloader shows: first the files of the root and the
// preloader, then at each display tick as many files as fit in kReadBytesPerTick (at least
// one), the progress reported to GameApplication::showProgress as bytes loaded of the total
// after each tick's reading. The budget is of bytes, not of time, so that the same files
// take the same ticks on any machine; a broken file found on the way ends the run with its
// message, as at start-up.
class AssetLoader : public std::enable_shared_from_this<AssetLoader> {
  public:
    // Bytes of art read and parsed in one display tick: about 30 ms of parsing here, so that
    // today's art is through at the first tick and a frame at 24 a second is not missed by
    // much when there is more of it.
    static constexpr std::uint64_t kReadBytesPerTick = 256 * 1024;

    // Reads the manifest and what the first frame needs; throws rt::ArtError.
    static std::shared_ptr<AssetLoader> begin(const std::shared_ptr<rt::Runtime>& runtime,
                                              const std::filesystem::path& artDir);
    // With the root on the stage: reports the progress so far and reads the rest, a budget a
    // tick (or, with `atOnce`, all of it now; throws rt::ArtError).
    void start(bool atOnce);
    bool done() const;
    // Reads whatever is left now, without reporting to the preloader: a run that ends early
    // still finds a broken file. Throws rt::ArtError naming it.
    void finish();

  private:
    explicit AssetLoader(std::weak_ptr<rt::Runtime> runtime) : runtime_(std::move(runtime)) {}
    void report();
    void onTick(rt::Event&);
    void readOneTick(rt::Library& lib);

    std::weak_ptr<rt::Runtime> runtime_;
    bool feedsPreloader_ = false;
};

}  // namespace mayday
