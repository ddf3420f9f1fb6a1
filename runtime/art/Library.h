#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "art/ArtError.h"
#include "display/Clip.h"
#include "display/Picture.h"

namespace rt {

class Runtime;
class LibraryState;

enum class SymbolKind { None, Clip, Container, Picture, Sound };

// The art library: the symbols of assets/art/manifest.toml, each an SVG file (or a PNG
// picture, or a sound), turned into display trees by name. Loading reads the structure of
// every file and nothing more; art is drawn the first time it is shown or hit-tested, and
// its rasters are kept in a cache bounded by bytes.
class Library {
  public:
    using Progress = std::function<void(std::uint64_t bytesLoaded, std::uint64_t bytesTotal)>;

    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Reads the manifest and every file it names, calling `progress` after each file.
    // Throws ArtError naming the file and the element at the first problem.
    void load(const std::filesystem::path& artDir, const Progress& progress = {});
    // The same in steps, for a preloader that draws between files: beginLoad reads the
    // manifest, each loadNext one file; loadNext returns false once every file is read and
    // the symbols' references are checked.
    void beginLoad(const std::filesystem::path& artDir);
    // Lets the manifest name files outside its folder: for a tool that checks a file where it
    // lies; the game's art folder names only its own files.
    void allowFilesOutsideFolder();
    bool loadNext();
    bool loaded() const;
    // Reads the files of these symbols before the others (what the first screen shows).
    void readFirst(const std::vector<std::string>& names);
    // Whether the symbol's file has been read, so that build() gives its art.
    bool isRead(std::string_view name) const;
    // Reads the symbol's file at once if the preloader has not reached it yet, for what is
    // asked for before the art is through; returns whether it is read. Throws ArtError as
    // loadNext does.
    bool readNow(std::string_view name);
    std::uint64_t bytesLoaded() const;
    std::uint64_t totalBytes() const;
    // The bytes the next loadNext reads and parses: a sound is only checked to open, so 0;
    // 0 too once every file is read. What a preloader budgets its ticks by.
    std::uint64_t nextReadBytes() const;

    bool hasSymbol(std::string_view name) const;
    SymbolKind kindOf(std::string_view name) const;
    std::vector<std::string> symbolNames() const;

    // The class made for a symbol: T derives from Clip or Container and attaches its frame
    // scripts in its constructor. A class without art is created empty.
    template <class T>
    void registerClass(std::string className) {
        static_assert(std::is_base_of_v<Container, T>,
                      "a symbol's class derives from Clip or Container");
        registerFactory(
            std::move(className),
            [] { return std::static_pointer_cast<Container>(std::make_shared<T>()); },
            std::is_base_of_v<Clip, T>);
    }

    // The symbol's display tree with its first frame built and no script run yet.
    std::shared_ptr<DisplayObject> build(std::string_view name);
    // build, then the first frame's scripts (the clip's own, then its children's).
    std::shared_ptr<DisplayObject> create(std::string_view name);
    template <class T>
    std::shared_ptr<T> create(std::string_view name) {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    std::shared_ptr<const PictureData> createPicture(std::string_view name);
    std::filesystem::path soundFile(std::string_view name) const;
    // The file a symbol is drawn from (empty for one without).
    std::filesystem::path fileOf(std::string_view name) const;
    // The viewBox of a symbol's SVG file (empty for other symbols and before it is read).
    Rect viewBoxOf(std::string_view name) const;

    // The pixel scale art is shown at; hit tests read the rasters of this scale.
    double displayScale() const;
    void setDisplayScale(double scale);
    std::size_t cacheBudget() const;
    void setCacheBudget(std::size_t bytes);
    // Rasters drawn into the cache so far (what a frame that finds its art cached adds none to).
    std::size_t rastersCached() const;
    std::size_t cachedBytes() const;
    // Whether rasters of `bytes` more fit in the cache's budget beside those in use.
    bool cacheHasRoomFor(std::size_t bytes) const;
    // Whether rasters of `bytes`, drawn ahead, fit in the budget of the store that keeps them
    // until shown.
    bool aheadHasRoomFor(std::size_t bytes) const;
    std::size_t aheadBytes() const;
    void clearCache();

    void setRuntime(std::weak_ptr<Runtime> runtime);

  private:
    void registerFactory(std::string className, std::function<std::shared_ptr<Container>()> make,
                         bool clip);
    std::shared_ptr<LibraryState> state_;
};

}  // namespace rt
