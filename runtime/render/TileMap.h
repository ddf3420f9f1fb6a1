#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

struct Raster;

// Which square blocks of a raster hold no ink, which are opaque throughout and which are
// neither: the renderer skips empty blocks, copies opaque ones and composes only the rest, and
// opaque blocks hide what lies under them. Measured once per raster.
class TileMap {
  public:
    enum Kind : std::uint8_t { Empty, Mixed, Opaque };
    static constexpr int kSide = 32;  // pixels a block side

    // Runs job(0) to job(count - 1), each once, perhaps at once on several threads.
    using Runner = std::function<void(int count, const std::function<void(int)>& job)>;

    explicit TileMap(const Raster& r) : TileMap(r, {}) {}
    // With a runner, rasters of at least kSharedPixels are measured in strips of block rows, one
    // a job (below that, one thread is quicker than handing them out).
    TileMap(const Raster& r, const Runner& run);
    static constexpr long kSharedPixels = 1024L * 1024;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Kind at(int column, int row) const {
        return static_cast<Kind>(kinds_[static_cast<std::size_t>(row * columns_ + column)]);
    }
    // Every pixel opaque.
    bool opaque() const { return opaque_; }
    // The blocks [column0, column1) x [row0, row1) that hold every block with opaque pixels
    // that `over` can find (all zero when there is none): a rectangle of the raster's pixels
    // outside them is never opaque.
    int opaqueColumn0() const { return opaqueColumn0_; }
    int opaqueColumn1() const { return opaqueColumn1_; }
    int opaqueRow0() const { return opaqueRow0_; }
    int opaqueRow1() const { return opaqueRow1_; }
    // What the raster holds in the pixel rectangle [x0, x1) x [y0, y1) of its own pixels; what
    // lies outside the raster is empty. Opaque is exact where the rectangle misses the pixels
    // that are not opaque in the mixed blocks it crosses: a raster placed off the blocks of the
    // target still covers them where its edge is solid. Asked for every block of every drawn
    // raster each frame, so kept inline.
    Kind over(int x0, int y0, int x1, int y1) const {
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
                if (k == Opaque || !allOpaque) continue;
                if (k == Empty) {
                    allOpaque = false;
                    continue;
                }
                const Gap& g = gaps_[static_cast<std::size_t>(row * columns_ + column)];
                int gx = column * kSide, gy = row * kSide;
                if (x0 < gx + g.x1 && gx + g.x0 < x1 && y0 < gy + g.y1 && gy + g.y0 < y1)
                    allOpaque = false;
            }
        return !anyInk ? Empty : allOpaque ? Opaque : Mixed;
    }

    // Within a mixed block, the box [x0, x1) x [y0, y1) of its pixels (from the block's top
    // left) that are not opaque.
    struct Gap {
        std::uint8_t x0, y0, x1, y1;
    };

    // Calls add(x0, y0, x1, y1) with the part of [x0, x1) x [y0, y1) (the raster's own pixels)
    // that each block's ink lies in, a box per block that has ink there: composed over, the
    // rest of the rectangle would leave what is below as it was. Sparse art (spray, streaks)
    // inks a fraction of its mixed blocks.
    template <class Add>
    void forInk(int x0, int y0, int x1, int y1, Add add) const {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width_);
        y1 = std::min(y1, height_);
        if (x1 <= x0 || y1 <= y0) return;
        for (int row = y0 / kSide; row <= (y1 - 1) / kSide; ++row)
            for (int column = x0 / kSide; column <= (x1 - 1) / kSide; ++column) {
                const Gap& ink = ink_[static_cast<std::size_t>(row * columns_ + column)];
                int gx = column * kSide, gy = row * kSide;
                int l = std::max(x0, gx + ink.x0), t = std::max(y0, gy + ink.y0);
                int r = std::min(x1, gx + ink.x1), b = std::min(y1, gy + ink.y1);
                if (l < r && t < b) add(l, t, r, b);
            }
    }

  private:
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    bool opaque_ = false;
    int opaqueColumn0_ = 0, opaqueColumn1_ = 0, opaqueRow0_ = 0, opaqueRow1_ = 0;
    std::vector<std::uint8_t> kinds_;
    std::vector<Gap> gaps_;  // per block; read for mixed ones only
    std::vector<Gap> ink_;   // per block: the box of its pixels that are not transparent
};

}  // namespace rt
