#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <utility>

#include "art/PackedRaster.h"

namespace rt {

// Rasters drawn ahead of need and not shown yet, packed, by (art id, scale), within a budget
// of bytes of their own: apart from the raster cache's, so that the rasters the frames draw
// meanwhile do not push them out before the click that shows them. The least recently kept
// or found go first when one more does not fit. A raster leaves the store when it is shown
// (unpacked into the cache) or when its art goes.
class AheadStore {
  public:
    static constexpr std::size_t kDefaultBudget = 16u << 20;

    explicit AheadStore(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // Keeps `packed`, pushing out the least recently used until it fits; false (and nothing
    // pushed out) when it alone is larger than the budget.
    bool put(std::uint64_t art, double scale, PackedRaster packed);
    // The bytes kept for the raster, marking it as used now; 0 when there is none.
    std::size_t find(std::uint64_t art, double scale);
    // The raster, out of the store.
    std::optional<PackedRaster> take(std::uint64_t art, double scale);
    // Lets go of every raster of the art.
    void drop(std::uint64_t art);
    void clear();

    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }

  private:
    using Key = std::pair<std::uint64_t, double>;
    struct Entry {
        Key key;
        PackedRaster packed;
    };
    void erase(std::list<Entry>::iterator it);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> lru_;  // most recent first
    std::map<Key, std::list<Entry>::iterator> entries_;
};

}  // namespace rt
