#include "render/TileMap.h"

#include <algorithm>
#include <cstring>

#include "display/ArtSource.h"

namespace rt {

namespace {

// Marks, for the block rows [row0, row1), the blocks with ink and those not opaque throughout.
void measure(const Raster& r, int columns, int row0, int row1, std::vector<std::uint8_t>& ink,
             std::vector<std::uint8_t>& solid) {
    constexpr int T = TileMap::kSide;
    for (int y = row0 * T; y < std::min(r.height, row1 * T); ++y) {
        const std::uint8_t* row =
            r.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.stride);
        std::size_t base = static_cast<std::size_t>((y / T) * columns);
        for (int c = 0; c < columns; ++c) {
            int x0 = c * T, x1 = std::min(r.width, x0 + T);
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
}

}  // namespace

TileMap::TileMap(const Raster& r, const Runner& run) : width_(r.width), height_(r.height) {
    if (r.width <= 0 || r.height <= 0 || r.pixels.empty()) return;
    columns_ = (r.width + kSide - 1) / kSide;
    rows_ = (r.height + kSide - 1) / kSide;
    // Per block: whether any pixel has ink, whether every pixel is opaque.
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(columns_ * rows_), 0);
    std::vector<std::uint8_t> solid(ink.size(), 1);
    constexpr int kStripRows = 4;  // block rows a job
    if (run && static_cast<long>(r.width) * r.height >= kSharedPixels && rows_ > kStripRows) {
        // Each strip writes only the blocks of its own rows.
        run((rows_ + kStripRows - 1) / kStripRows, [&](int i) {
            measure(r, columns_, i * kStripRows, std::min(rows_, (i + 1) * kStripRows), ink, solid);
        });
    } else {
        measure(r, columns_, 0, rows_, ink, solid);
    }
    kinds_.resize(ink.size());
    opaque_ = true;
    int c0 = columns_, r0 = rows_, c1 = 0, r1 = 0;
    for (int row = 0; row < rows_; ++row)
        for (int c = 0; c < columns_; ++c) {
            std::size_t i = static_cast<std::size_t>(row * columns_ + c);
            kinds_[i] = !ink[i] ? Empty : solid[i] ? Opaque : Mixed;
            if (kinds_[i] != Opaque) {
                opaque_ = false;
                continue;
            }
            c0 = std::min(c0, c);
            c1 = std::max(c1, c + 1);
            r0 = std::min(r0, row);
            r1 = std::max(r1, row + 1);
        }
    if (c1 > c0) {
        opaqueColumn0_ = c0;
        opaqueColumn1_ = c1;
        opaqueRow0_ = r0;
        opaqueRow1_ = r1;
    }
}

}  // namespace rt
