#pragma once

// What the renderer's files share: its records of what it drew, and the pixel arithmetic of
// placing rasters on the device. Only the renderer's own sources include this.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/ArtSource.h"
#include "render/Renderer.h"
#include "render/TileMap.h"

namespace rt {

// The blocks of the target that a raster reaches under a turn or a free scale.
struct Renderer::Reach {
    std::uint64_t frame = 0;  // found in this frame
    const Raster* raster = nullptr;
    Matrix place;                    // of the raster's pixels on the device
    PixelRect blocks;                // the blocks of the target looked at (in blocks)
    std::vector<std::uint8_t> need;  // per block of `blocks`, row by row: reached
};

struct Renderer::Record {
    std::weak_ptr<const EventDispatcher> object;
    std::uint64_t revision = 0;
    Matrix matrix;
    double alpha = 1;
    std::uint64_t clipSig = 0;
    PixelRect bounds;
    std::size_t order = 0;
    std::uint64_t seen = 0;
    // The raster last drawn for the object, so that art sources without a cache of their
    // own are not rasterised every frame.
    const ArtSource* art = nullptr;
    double rasterScale = 0;
    double phaseX = 0, phaseY = 0;  // of the raster kept
    std::shared_ptr<const Raster> raster;
    // Moved since the frame before: drawn snapped to whole pixels until it rests, which is
    // when a display tick after the one it last moved in leaves it where it was.
    bool moving = false;
    std::uint64_t movedTick = 0;
    // Rotated or freely scaled art at rest, drawn afresh under its matrix (device pixels).
    const ArtSource* exactArt = nullptr;
    Matrix exactMatrix;
    std::shared_ptr<const Raster> exact;
    Reach reach;
};

// What one drawn object looks like in a frame.
struct Renderer::Entry {
    const DisplayObject* object;
    std::uint64_t revision;
    Matrix matrix;
    double alpha;
    std::uint64_t clipSig;
    PixelRect bounds;
};

struct Renderer::Frame {
    std::vector<Entry> entries;
};

struct Renderer::DrawState {
    Quality quality;
    Rect extents;
};

inline bool sameMatrix(const Matrix& p, const Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

inline double axisScale(const Matrix& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// Whether an object under this matrix can be drawn: past a hundred million device pixels a
// unit (or with no finite matrix at all) nothing of its art could be told apart, and cairo's
// and the rasters' arithmetic would overflow.
inline bool drawable(const Matrix& m) {
    constexpr double kMaxMagnification = 1e8;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return axisScale(m) <= kMaxMagnification;
}

inline bool touches(const PixelRect& p, const PixelRect& q) {
    return p.x <= q.x + q.width && q.x <= p.x + p.width && p.y <= q.y + q.height &&
           q.y <= p.y + p.height;
}
inline PixelRect clipped(const PixelRect& p, const PixelRect& to) {
    int l = std::max(p.x, to.x), t = std::max(p.y, to.y);
    int r = std::min(p.x + p.width, to.x + to.width),
        b = std::min(p.y + p.height, to.y + to.height);
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

// Where raster pixels land on the device for an object with matrix `m`.
inline Matrix rasterPlacement(const Raster& r, const Matrix& m) {
    return m * Matrix{1 / r.scale, 0, 0, 1 / r.scale, r.originX, r.originY};
}

// A pure translation is a pixel copy: snapped to the grid it is crisp and cheap.
inline bool snapToPixels(Matrix& place) {
    constexpr double eps = 1e-6;
    if (std::abs(place.a - 1) < eps && std::abs(place.d - 1) < eps && std::abs(place.b) < eps &&
        std::abs(place.c) < eps) {
        place = {1, 0, 0, 1, std::round(place.tx), std::round(place.ty)};
        return true;
    }
    return false;
}

// The fraction of a device pixel by which a raster of this scale lands off the pixel grid
// under `m`, when `m` only translates it; whether there is one.
inline bool restingPhase(const Matrix& m, double scale, double* phaseX = nullptr,
                         double* phaseY = nullptr) {
    constexpr double eps = 1e-9;
    if (!(std::abs(m.a - scale) < eps * scale && std::abs(m.d - scale) < eps * scale &&
          std::abs(m.b) < eps && std::abs(m.c) < eps))
        return false;
    auto phase = [](double t) {
        double f = t - std::floor(t);
        return f < 1e-6 || f > 1 - 1e-6 ? 0.0 : f;
    };
    double px = phase(m.tx), py = phase(m.ty);
    if (phaseX) *phaseX = px;
    if (phaseY) *phaseY = py;
    return px != 0 || py != 0;
}

// Paints a raster so that its pixels land where the object's matrix `m` puts them. With
// `replace`, the pixels are copied rather than composed (for opaque art with nothing below).
void paintRaster(cairo_t* cr, const Raster& r, const Matrix& m, double alpha, cairo_filter_t filter,
                 bool replace = false);

// Rectangles of a row of blocks, one per run of blocks that `want` takes, clipped to `limit`.
template <class Want>
void addRuns(cairo_t* cr, int row, int columnFrom, int columnTo, const PixelRect& limit,
             Want want) {
    constexpr int T = TileMap::kSide;
    for (int c = columnFrom; c < columnTo;) {
        if (!want(c)) {
            ++c;
            continue;
        }
        int start = c;
        while (c < columnTo && want(c)) ++c;
        PixelRect run = clipped({start * T, row * T, (c - start) * T, T}, limit);
        if (!run.empty()) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
    }
}

// Rectangles of the ink, within a row of blocks, of a raster whose pixel (0, 0) lies at the
// device pixel (ox, oy): within each block that `want` takes, the boxes of ink of the raster's
// blocks it overlaps, clipped to `limit`; boxes that meet along a row are joined.
template <class Want>
void addInk(cairo_t* cr, int row, int columnFrom, int columnTo, const PixelRect& limit, int ox,
            int oy, const TileMap& map, Want want) {
    constexpr int T = TileMap::kSide;
    std::vector<PixelRect> boxes;
    for (int c = columnFrom; c < columnTo; ++c) {
        if (!want(c)) continue;
        PixelRect block = clipped({c * T, row * T, T, T}, limit);
        if (block.empty()) continue;
        map.forInk(block.x - ox, block.y - oy, block.x + block.width - ox,
                   block.y + block.height - oy, [&](int x0, int y0, int x1, int y1) {
                       boxes.push_back({x0 + ox, y0 + oy, x1 - x0, y1 - y0});
                   });
    }
    std::sort(boxes.begin(), boxes.end(), [](const PixelRect& p, const PixelRect& q) {
        return p.y != q.y ? p.y < q.y : p.height != q.height ? p.height < q.height : p.x < q.x;
    });
    for (std::size_t i = 0; i < boxes.size();) {
        PixelRect run = boxes[i];
        for (++i; i < boxes.size() && boxes[i].y == run.y && boxes[i].height == run.height &&
                  boxes[i].x == run.x + run.width;
             ++i)
            run.width += boxes[i].width;
        cairo_rectangle(cr, run.x, run.y, run.width, run.height);
    }
}

}  // namespace rt
