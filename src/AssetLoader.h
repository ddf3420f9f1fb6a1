#pragma once

#include <filesystem>
#include <memory>

namespace rt {
class Event;
class Runtime;
}  // namespace rt

namespace mayday {

// Reads the art library while the preloader shows: first the files of the root and the
// preloader, then one file per display tick, each reported to GameApplication::showProgress
// as bytes loaded of the total. A broken file found on the way ends the run with its
// message, as at start-up.
class AssetLoader : public std::enable_shared_from_this<AssetLoader> {
  public:
    // Reads the manifest and what the first frame needs; throws rt::ArtError.
    static std::shared_ptr<AssetLoader> begin(const std::shared_ptr<rt::Runtime>& runtime,
                                              const std::filesystem::path& artDir);
    // With the root on the stage: reports the progress so far and reads the rest, a file a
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

    std::weak_ptr<rt::Runtime> runtime_;
    bool feedsPreloader_ = false;
};

}  // namespace mayday
