#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>

#include "art/AheadStore.h"
#include "art/StripPainter.h"
#include "display/ArtSource.h"

namespace rt {

// Rasters of art by (art id, scale), bounded by bytes: the least recently used go first, those
// that nobody else holds before those in use. Rasters still held elsewhere live on; the cache
// still finds them while they do (no longer counting them in bytes(), but still against the
// budget), so that nobody draws a second copy of a raster that is in use.
class RasterCache {
  public:
    static constexpr std::size_t kDefaultBudget = 48u << 20;
    // The most any frame size sets the budget to: past it, memory wins over redrawing.
    static constexpr std::size_t kLargestBudget = 256u << 20;

    // The budget for frames of `width` x `height` pixels: the default up to a 1920 x 1440
    // frame, and more in step with the pixels beyond it (up to kLargestBudget). One screen's
    // rasters take about one and a half frames' bytes at any size, so a fixed budget that
    // holds them at 1920 x 1440 would have every frame of a larger window draw its art anew.
    static std::size_t budgetForFrame(int width, int height);

    explicit RasterCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    std::shared_ptr<const Raster> find(std::uint64_t art, double scale);
    // `drawn`: drawn (or measured) just now, not unpacked from what was drawn ahead.
    void insert(std::uint64_t art, double scale, std::shared_ptr<const Raster> raster,
                bool drawn = true);
    void clear();
    // Lets go of what only the cache holds, least recently used first, until `bytes` more fit
    // in the budget: called before drawing a raster, so that the memory is free before the
    // new pixels take theirs.
    void makeRoom(std::size_t bytes);
    // Whether `bytes` more fit in the budget beside the rasters in use elsewhere (held or
    // pushed out), letting go of nothing but what only the cache holds.
    bool hasRoomFor(std::size_t bytes) const;

    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t bytes);
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    // Rasters handed to insert() so far as drawn: each one drawn (or measured) anew.
    std::size_t inserted() const { return inserted_; }

    // A fresh key for one art source.
    std::uint64_t newArtId() { return ++lastId_; }

  private:
    using Key = std::pair<std::uint64_t, double>;
    struct Entry {
        Key key;
        std::shared_ptr<const Raster> raster;
    };
    void trim();

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> lru_;  // most recent first
    std::map<Key, std::list<Entry>::iterator> entries_;
    std::map<Key, std::weak_ptr<const Raster>> forgotten_;  // pushed out, maybe still in use
    std::uint64_t lastId_ = 0;
    std::size_t inserted_ = 0;
};

// What the art sources of one library share: the cache, the scale hit tests read at, and the
// threads that draw large art.
struct ArtContext {
    RasterCache cache;
    // Rasters drawn ahead and not shown yet, packed: the frame that shows one unpacks it.
    AheadStore ahead;
    double hitScale = 1;
    StripPainter painter;
    // Rasters being drawn on another thread, by art and scale: the art source that needs one
    // now waits for it there rather than drawing it a second time (see SvgArt::rasterAhead).
    std::map<std::pair<std::uint64_t, double>, RasterJob*> drawingAhead;
};

}  // namespace rt
