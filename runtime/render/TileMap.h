#pragma once

#include <cstdint>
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

    explicit TileMap(const Raster& r);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Kind at(int column, int row) const {
        return static_cast<Kind>(kinds_[static_cast<std::size_t>(row * columns_ + column)]);
    }
    // Every pixel opaque.
    bool opaque() const { return opaque_; }
    // What the raster holds in the pixel rectangle [x0, x1) x [y0, y1) of its own pixels; what
    // lies outside the raster is empty.
    Kind over(int x0, int y0, int x1, int y1) const;

  private:
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    bool opaque_ = false;
    std::vector<std::uint8_t> kinds_;
};

}  // namespace rt
