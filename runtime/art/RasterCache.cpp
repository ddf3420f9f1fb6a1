#include "art/RasterCache.h"

namespace rt {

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

void RasterCache::insert(std::uint64_t art, double scale, std::shared_ptr<const Raster> raster) {
    if (!raster) return;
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
    if (bytes_ > budget_)
        std::erase_if(forgotten_, [](const auto& kv) { return kv.second.expired(); });
    while (bytes_ > budget_ && !lru_.empty()) {
        bytes_ -= lru_.back().raster->bytes();
        forgotten_[lru_.back().key] = lru_.back().raster;
        entries_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace rt
