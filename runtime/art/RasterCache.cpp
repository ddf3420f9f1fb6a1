#include "art/RasterCache.h"

#include <algorithm>

namespace rt {

std::size_t RasterCache::budgetForFrame(int width, int height) {
    constexpr double kBasePixels = 1920.0 * 1440.0;
    if (width <= 0 || height <= 0) return kDefaultBudget;
    double pixels = static_cast<double>(width) * static_cast<double>(height);
    double scaled = static_cast<double>(kDefaultBudget) * pixels / kBasePixels;
    return static_cast<std::size_t>(std::clamp(scaled, static_cast<double>(kDefaultBudget),
                                               static_cast<double>(kLargestBudget)));
}

std::shared_ptr<const Raster> RasterCache::find(std::uint64_t art, double scale) {
    auto it = entries_.find({art, scale});
    if (it == entries_.end()) {
        auto f = forgotten_.find({art, scale});
        if (f == forgotten_.end()) return nullptr;
        auto alive = f->second.lock();
        if (!alive) forgotten_.erase(f);
        return alive;
    }
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->raster;
}

void RasterCache::insert(std::uint64_t art, double scale, std::shared_ptr<const Raster> raster,
                         bool drawn) {
    if (!raster) return;
    if (drawn) ++inserted_;
    Key key{art, scale};
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->raster->bytes();
        lru_.erase(it->second);
        entries_.erase(it);
    }
    forgotten_.erase(key);
    if (raster->bytes() > budget_) {
        // It would push out everything and still not fit: found again only while in use.
        forgotten_[key] = raster;
        return;
    }
    bytes_ += raster->bytes();
    lru_.push_front({key, std::move(raster)});
    entries_[key] = lru_.begin();
    trim();
}

void RasterCache::clear() {
    lru_.clear();
    entries_.clear();
    forgotten_.clear();
    bytes_ = 0;
}

void RasterCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void RasterCache::trim() {
    makeRoom(0);
    while (bytes_ > budget_ && !lru_.empty()) {
        bytes_ -= lru_.back().raster->bytes();
        forgotten_[lru_.back().key] = lru_.back().raster;
        entries_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

bool RasterCache::hasRoomFor(std::size_t bytes) const {
    std::size_t used = bytes;
    for (const auto& e : lru_)
        if (e.raster.use_count() > 1) used += e.raster->bytes();
    for (const auto& [key, weak] : forgotten_)
        if (auto alive = weak.lock()) used += alive->bytes();
    return used <= budget_;
}

void RasterCache::makeRoom(std::size_t incoming) {
    // Rasters pushed out but still in use take their memory all the same, so they count
    // against the budget too; and what only the cache holds goes first, least recently used
    // first, since letting go of a raster in use frees nothing. The frame of a large window
    // can hold more than the budget in use: the cache then keeps no more besides.
    std::size_t inUse = incoming;
    for (auto it = forgotten_.begin(); it != forgotten_.end();) {
        if (auto alive = it->second.lock()) {
            inUse += alive->bytes();
            ++it;
        } else {
            it = forgotten_.erase(it);
        }
    }
    for (auto it = lru_.end(); it != lru_.begin() && bytes_ + inUse > budget_;) {
        --it;
        if (it->raster.use_count() > 1) continue;
        bytes_ -= it->raster->bytes();
        entries_.erase(it->key);
        it = lru_.erase(it);
    }
}

}  // namespace rt
