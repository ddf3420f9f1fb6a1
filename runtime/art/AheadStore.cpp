/*
 * Keeps packed rasters in a recency list, with a map from key to list node; bytes_ is the sum of
 * the sizes kept, so list, map and sum have to change together.
 */
#include "art/AheadStore.h"

#include <iterator>
#include <limits>

namespace rt {

bool AheadStore::put(std::uint64_t art, double scale, PackedRaster packed) {
    if (packed.bytes() > budget_) return false;
    Key key{art, scale};
    // The raster being replaced goes first, so its bytes do not count against the new one.
    if (auto it = entries_.find(key); it != entries_.end()) erase(it->second);
    while (!lru_.empty() && bytes_ + packed.bytes() > budget_) erase(std::prev(lru_.end()));
    bytes_ += packed.bytes();
    lru_.push_front({key, std::move(packed)});
    entries_[key] = lru_.begin();
    return true;
}

std::size_t AheadStore::find(std::uint64_t art, double scale) {
    auto it = entries_.find({art, scale});
    if (it == entries_.end()) return 0;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->packed.bytes();
}

std::optional<PackedRaster> AheadStore::take(std::uint64_t art, double scale) {
    auto it = entries_.find({art, scale});
    if (it == entries_.end()) return std::nullopt;
    auto entry = it->second;
    bytes_ -= entry->packed.bytes();
    PackedRaster packed = std::move(entry->packed);
    entries_.erase(it);
    lru_.erase(entry);
    return packed;
}

void AheadStore::drop(std::uint64_t art) {
    // Keys sort by art, then scale, so the lowest double finds the art's first entry; it++ steps
    // on before erase() removes the map entry.
    for (auto it = entries_.lower_bound({art, std::numeric_limits<double>::lowest()});
         it != entries_.end() && it->first.first == art;)
        erase((it++)->second);
}

void AheadStore::clear() {
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

void AheadStore::erase(std::list<Entry>::iterator it) {
    bytes_ -= it->packed.bytes();
    // The key lives in the list node, so the map entry goes before the node does.
    entries_.erase(it->key);
    lru_.erase(it);
}

}  // namespace rt
