#include "render/TileMap.h"

#include <algorithm>
#include <cstring>

#include "display/ArtSource.h"

namespace rt {

namespace {

// Marks, for the block rows [row0, row1), the box of each block's pixels that hold ink (empty
// for blocks without) and the box of those that are not opaque (empty for opaque blocks).
void measure(const Raster& r, int columns, int row0, int row1, std::vector<TileMap::Gap>& ink,
             std::vector<TileMap::Gap>& gaps) {
    constexpr int T = TileMap::kSide;
    for (int y = row0 * T; y < std::min(r.height, row1 * T); ++y) {
        const std::uint8_t* row =
            r.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.stride);
        std::size_t base = static_cast<std::size_t>((y / T) * columns);
        auto at = [&](int x) {
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            return p;
        };
        for (int c = 0; c < columns; ++c) {
            int x0 = c * T, x1 = std::min(r.width, x0 + T);
            // Premultiplied ARGB words: zero is no ink, alpha 255 is opaque.
            std::uint32_t any = 0, all = 0xffffffffu;
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = at(x);
                any |= p;
                all &= p | 0x00ffffffu;
            }
            std::size_t i = base + static_cast<std::size_t>(c);
            // The first and last pixels of the row that `in` takes widen the block's `box`.
            auto widen = [&](TileMap::Gap& box, auto in) {
                auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
                int first = x0, last = x1 - 1;
                while (!in(at(first))) ++first;
                while (!in(at(last))) --last;
                box.x0 = std::min(box.x0, u8(first - x0));
                box.x1 = std::max(box.x1, u8(last + 1 - x0));
                box.y0 = std::min(box.y0, u8(y % T));
                box.y1 = std::max(box.y1, u8(y % T + 1));
            };
            if (any) widen(ink[i], [](std::uint32_t p) { return p != 0; });
            if ((all >> 24) != 0xff)
                widen(gaps[i], [](std::uint32_t p) { return (p >> 24) != 0xff; });
        }
    }
}

}  // namespace

TileMap::TileMap(const Raster& r, const Runner& run) : width_(r.width), height_(r.height) {
    if (r.width <= 0 || r.height <= 0 || r.pixels.empty()) return;
    columns_ = (r.width + kSide - 1) / kSide;
    rows_ = (r.height + kSide - 1) / kSide;
    // Per block: where its pixels have ink, and where they are not opaque.
    ink_.assign(static_cast<std::size_t>(columns_ * rows_), Gap{kSide, kSide, 0, 0});
    gaps_.assign(ink_.size(), Gap{kSide, kSide, 0, 0});
    constexpr int kStripRows = 4;  // block rows a job
    if (run && static_cast<long>(r.width) * r.height >= kSharedPixels && rows_ > kStripRows) {
        // Each strip writes only the blocks of its own rows.
        run((rows_ + kStripRows - 1) / kStripRows, [&](int i) {
            measure(r, columns_, i * kStripRows, std::min(rows_, (i + 1) * kStripRows), ink_,
                    gaps_);
        });
    } else {
        measure(r, columns_, 0, rows_, ink_, gaps_);
    }
    kinds_.resize(ink_.size());
    opaque_ = true;
    int c0 = columns_, r0 = rows_, c1 = 0, r1 = 0;
    for (int row = 0; row < rows_; ++row)
        for (int c = 0; c < columns_; ++c) {
            std::size_t i = static_cast<std::size_t>(row * columns_ + c);
            const Gap& g = gaps_[i];
            bool solid = g.x0 >= g.x1;
            kinds_[i] = ink_[i].x0 >= ink_[i].x1 ? Empty : solid ? Opaque : Mixed;
            if (kinds_[i] != Opaque) opaque_ = false;
            // A mixed block whose gap is all of it has no opaque pixel `over` could find.
            int w = std::min(kSide, width_ - c * kSide), h = std::min(kSide, height_ - row * kSide);
            if (kinds_[i] == Empty ||
                (kinds_[i] == Mixed && g.x0 == 0 && g.y0 == 0 && g.x1 >= w && g.y1 >= h))
                continue;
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
