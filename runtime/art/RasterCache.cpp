#include "art/RasterCache.h"

namespace rt {

std::shared_ptr<const Raster> RasterCache::find(std::uint64_t art, double scale) {
    auto it = entries_.find({art, scale});
    if (it == entries_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->raster;
}

void RasterCache::insert(std::uint64_t art, double scale, std::shared_ptr<const Raster> raster) {
    if (!raster) return;
    Key key{art, scale};
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->raster->bytes();
        lru_.erase(it->second);
        entries_.erase(it);
    }
    if (raster->bytes() > budget_) return;  // would push out everything and still not fit
    bytes_ += raster->bytes();
    lru_.push_front({key, std::move(raster)});
    entries_[key] = lru_.begin();
    trim();
}

void RasterCache::clear() {
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

void RasterCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void RasterCache::trim() {
    while (bytes_ > budget_ && !lru_.empty()) {
        bytes_ -= lru_.back().raster->bytes();
        entries_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace rt
