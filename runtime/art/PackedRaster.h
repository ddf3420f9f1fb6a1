#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/ArtSource.h"

namespace rt {

class BandPool;

// A raster kept small until it is shown: each row as runs of empty pixels (left unwritten
// when unpacked, so calloc's pages stay untouched), of one colour, of the pixels of the row
// above, or as they are. Vector art is mostly flat fills and edges, so it packs to a fraction
// of its bytes, and unpacking is little more than a memcpy of what has ink; a large raster is
// unpacked in bands of rows on a few of a pool's threads, which share the cost of the fresh
// pages (no row at the top of a band refers to the row above). Lossless: the
// unpacked raster has the packed one's pixels, size, origin, scale and cropping exactly.
class PackedRaster {
  public:
    PackedRaster() = default;
    static PackedRaster pack(const Raster& raster);
    // A fresh raster with the pixels packed; a large one in bands on `pool`'s threads and the
    // caller's, when there is a pool.
    std::shared_ptr<Raster> unpack(BandPool* pool = nullptr) const;

    // The bytes this keeps, and those of the raster it unpacks to.
    std::size_t bytes() const { return (codes_.size() + rowStart_.size()) * sizeof(std::uint32_t); }
    std::size_t rasterBytes() const {
        return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    }

  private:
    // Unpacks rows [y0, y1) into `r`.
    void unpackRows(Raster& r, int y0, int y1) const;

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    double originX_ = 0;
    double originY_ = 0;
    double scale_ = 1;
    Rect cropped_;
    // Per row, codes of an operation (the top two bits) and a count of pixels (the rest),
    // the literal pixels or the fill colour following their code.
    std::vector<std::uint32_t> codes_;
    std::vector<std::uint32_t> rowStart_;  // where each row's codes begin
};

}  // namespace rt
