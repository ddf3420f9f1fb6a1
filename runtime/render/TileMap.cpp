#include "render/TileMap.h"

#include <algorithm>
#include <cstring>

#include "display/ArtSource.h"

namespace rt {

TileMap::TileMap(const Raster& r) : width_(r.width), height_(r.height) {
    if (r.width <= 0 || r.height <= 0 || r.pixels.empty()) return;
    columns_ = (r.width + kSide - 1) / kSide;
    rows_ = (r.height + kSide - 1) / kSide;
    // Per block: whether any pixel has ink, whether every pixel is opaque.
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(columns_ * rows_), 0);
    std::vector<std::uint8_t> solid(ink.size(), 1);
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* row =
            r.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.stride);
        std::size_t base = static_cast<std::size_t>((y / kSide) * columns_);
        for (int c = 0; c < columns_; ++c) {
            int x0 = c * kSide, x1 = std::min(r.width, x0 + kSide);
            // Premultiplied ARGB words: zero is no ink, alpha 255 is opaque.
            std::uint32_t any = 0, all = 0xffffffffu;
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p;
                std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
                any |= p;
                all &= p | 0x00ffffffu;
            }
            if (any) ink[base + static_cast<std::size_t>(c)] = 1;
            if ((all >> 24) != 0xff) solid[base + static_cast<std::size_t>(c)] = 0;
        }
    }
    kinds_.resize(ink.size());
    opaque_ = true;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        kinds_[i] = !ink[i] ? Empty : solid[i] ? Opaque : Mixed;
        if (kinds_[i] != Opaque) opaque_ = false;
    }
}

TileMap::Kind TileMap::over(int x0, int y0, int x1, int y1) const {
    bool inside = x0 >= 0 && y0 >= 0 && x1 <= width_ && y1 <= height_;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) return Empty;
    bool anyInk = false, allOpaque = inside;
    for (int row = y0 / kSide; row <= (y1 - 1) / kSide; ++row)
        for (int column = x0 / kSide; column <= (x1 - 1) / kSide; ++column) {
            Kind k = at(column, row);
            if (k != Empty) anyInk = true;
            if (k != Opaque) allOpaque = false;
        }
    return !anyInk ? Empty : allOpaque ? Opaque : Mixed;
}

}  // namespace rt
