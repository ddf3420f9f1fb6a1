#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "display/Geometry.h"

namespace rt {

// The largest raster made: art that would need more pixels is drawn at a lower scale, or only
// the part that shows. Cairo's images end at 32767 pixels a side.
constexpr int kMaxRasterSide = 8192;
constexpr double kMaxRasterPixels = 4096.0 * 4096.0;  // 64 MB

// The alpha from which a pixel of art is hit: half coverage.
constexpr std::uint8_t kHitAlpha = 128;

// The scale, at most `scale`, at which `bounds` fits in the bound on a raster's size.
double fitScale(const Rect& bounds, double scale);

// Memory for a raster's pixels. It comes from calloc, so that pages fresh from the system are
// zero without being written (and stay out of the resident set until drawn on), and the bytes
// `resize` adds are left as allocated. A raster's pixels are sized once, when it is made:
// growing a shrunk buffer within its capacity would keep the bytes that were there.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}  // zero already: calloc's
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};
using PixelBytes = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

// Premultiplied ARGB32 pixels (cairo's ARGB32 layout) of some art at a display scale. Pixel
// (0, 0) covers the local point (originX, originY); one local unit is `scale` pixels.
struct Raster {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    double originX = 0;
    double originY = 0;
    double scale = 1;
    PixelBytes pixels;
    // The local area the raster stands for when its pixels were cropped to their ink: what lies
    // in it outside the pixels is empty. Empty when the pixels are the whole area.
    Rect cropped;

    // The local area the raster holds the art of.
    Rect area() const {
        if (!cropped.empty()) return cropped;
        return {originX, originY, width / scale, height / scale};
    }

    std::uint8_t alphaAtPixel(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) return 0;
        return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(stride) +
                      static_cast<std::size_t>(px) * 4 + 3];
    }
    std::uint8_t alphaAt(Point local) const {
        double fx = (local.x - originX) * scale, fy = (local.y - originY) * scale;
        if (fx < 0 || fy < 0) return 0;
        return alphaAtPixel(static_cast<int>(fx), static_cast<int>(fy));
    }
    std::size_t bytes() const { return pixels.size(); }
};

// The raster cut down to the pixels that hold ink and a margin of `margin` empty pixels (so that
// resampling its edges reads the same empty pixels as before), when that saves at least a
// quarter of its bytes; else the raster itself.
std::shared_ptr<Raster> cropToInk(std::shared_ptr<Raster> r, int margin = 2);

// The drawing of one raster split in two, so that the costly part runs on another thread.
class RasterJob {
  public:
    virtual ~RasterJob() = default;
    // Draws the pixels; on any one thread, as it touches nothing the caller's thread uses.
    virtual void draw() = 0;
    // Back on the thread that made the job, once draw() is done (or never ran): keeps the
    // raster where the art's raster() finds it, unless the art was drawn there meanwhile.
    virtual void install() = 0;
    // The pixels' bytes, taken before they are drawn.
    virtual std::size_t bytes() const = 0;
    // The bytes the raster keeps once installed (packed, it may be fewer).
    virtual std::size_t keptBytes() const { return bytes(); }
};

// Drawn art of one shape node: its bounds, its pixels at a scale, and the hit test of its
// shape. Implemented by the art library (vector art) and by simple fills for code-made shapes.
class ArtSource {
  public:
    virtual ~ArtSource() = default;
    virtual Rect bounds() const = 0;
    // Pixels of the whole art; past the bound on a raster's size, at a lower scale (see
    // Raster::scale).
    virtual std::shared_ptr<const Raster> raster(double scale) const = 0;
    // Pixels that hold at least the part of the art inside `visible` (local units): the whole
    // raster where it fits in the bound, else that part alone, drawn anew. Magnified art is
    // drawn only where it shows.
    virtual std::shared_ptr<const Raster> rasterPart(double scale, const Rect& visible) const {
        (void)visible;
        return raster(scale);
    }
    // rasterPart drawn so that its pixels fall on the device grid of an object whose device
    // matrix translates by a fraction (phaseX, phaseY) of a pixel, in [0, 1): still art lands
    // exactly, not snapped to the nearest pixel. Sources that cannot shift give rasterPart.
    virtual std::shared_ptr<const Raster> rasterAtPhase(double scale, const Rect& visible,
                                                        double phaseX, double phaseY) const {
        (void)phaseX;
        (void)phaseY;
        return rasterPart(scale, visible);
    }
    // The art drawn afresh under the full device matrix `device` (rotation, any scale), on
    // device pixels: pixel (0, 0) lies at device point (originX, originY), scale 1. Only the part
    // inside `area` (device pixels) is drawn. Null from sources that can only be resampled.
    virtual std::shared_ptr<const Raster> rasterTransformed(const Matrix& device,
                                                            const Rect& area) const {
        (void)device;
        (void)area;
        return nullptr;
    }
    // Whether raster(scale) would be found without drawing (its cache marks it as used now).
    virtual bool hasRaster(double scale) const {
        (void)scale;
        return false;
    }
    // Whether raster(scale) is held as pixels now, so that fetching it takes no new memory: a
    // raster kept packed until shown is found without drawing but unpacked into new pixels.
    virtual bool holdsPixels(double scale) const { return hasRaster(scale); }
    // The bytes kept for raster(scale) without drawing it (raw in a cache, or packed until
    // shown), marking it as used now; 0 when it would be drawn.
    virtual std::size_t keptBytes(double scale) const {
        return hasRaster(scale) ? raster(scale)->bytes() : 0;
    }
    // The bytes drawing raster(scale) ahead is likely to keep: its pixels' unless packed.
    virtual std::size_t aheadBytes(double scale) const;
    // raster(scale) as a job for another thread, or null when the raster is there already or
    // the source has no such split (then it was fetched by raster(scale) just now).
    virtual std::unique_ptr<RasterJob> rasterAhead(double scale) const {
        (void)raster(scale);
        return nullptr;
    }
    // True where the shape is drawn (from half coverage, so that the anti-aliased fringe of
    // an edge does not catch the pointer), in local units.
    virtual bool hit(Point local) const = 0;
};

// A filled rectangle, for shapes drawn by code.
class RectArt : public ArtSource {
  public:
    RectArt(Rect rect, std::uint32_t argb) : rect_(rect), argb_(argb) {}
    Rect bounds() const override { return rect_; }
    bool hit(Point local) const override { return rect_.contains(local) && (argb_ >> 24) != 0; }
    std::shared_ptr<const Raster> raster(double scale) const override;

  private:
    Rect rect_;
    std::uint32_t argb_;
};

}  // namespace rt
