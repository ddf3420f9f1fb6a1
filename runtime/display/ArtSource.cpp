/*
 * Sizes, trims and fills the pixel buffers that art is drawn into. A requested scale is first
 * lowered until the bounds fit the raster limits; the scale actually used travels in the raster,
 * so readers must take it from there. Trimming gives a smaller copy whose origin is moved to
 * match, and records the full area so that the dropped margins still count as empty art.
 */
#include "display/ArtSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rt {

double fitScale(const Rect& bounds, double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height) || bounds.empty())
        return scale > 0 && std::isfinite(scale) ? scale : 1;
    // Rounding out to whole pixels adds up to two a side.
    constexpr double side = kMaxRasterSide - 2;
    // A 4096 x 4096 box asked for at scale 2 drops here to 8190 / 4096, about 2; the pixel bound
    // below then halves that to about 1, as the square root spreads the cut over both sides.
    double s = std::min({scale, side / bounds.width, side / bounds.height});
    double pixels = (bounds.width * s + 2) * (bounds.height * s + 2);
    if (pixels > kMaxRasterPixels) s *= std::sqrt(kMaxRasterPixels / pixels);
    return s;
}

std::size_t ArtSource::aheadBytes(double scale) const {
    Rect b = bounds();
    double bytes = std::ceil(b.width * scale + 1) * std::ceil(b.height * scale + 1) * 4;
    // A size that can't be computed counts as the largest possible, not as free.
    if (!std::isfinite(bytes) || bytes < 0) return SIZE_MAX;
    return static_cast<std::size_t>(std::min(bytes, static_cast<double>(SIZE_MAX / 2)));
}

std::shared_ptr<Raster> cropToInk(std::shared_ptr<Raster> r, int margin) {
    if (!r || r->width <= 0 || r->height <= 0 || r->pixels.empty() || !r->cropped.empty()) return r;
    int x0 = r->width, x1 = -1, y0 = r->height, y1 = -1;
    for (int y = 0; y < r->height; ++y) {
        const std::uint8_t* row =
            r->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r->stride);
        // Premultiplied: a pixel holds ink exactly when its word is not zero.
        auto word = [row](int x) {
            // Copied out because the bytes carry no promise of alignment for a 32-bit read.
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            return p;
        };
        int a = 0;
        while (a < r->width && !word(a)) ++a;
        // Skipping blank rows also guarantees that the backward scan below stops, at `a` at the
        // latest.
        if (a == r->width) continue;
        int b = r->width - 1;
        while (!word(b)) --b;
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        y0 = std::min(y0, y);
        y1 = y;
    }
    Rect area = r->area();
    if (x1 < x0) {
        // No ink at all: one empty pixel stands for the area.
        x0 = x1 = y0 = y1 = 0;
    } else {
        x0 = std::max(0, x0 - margin);
        y0 = std::max(0, y0 - margin);
        x1 = std::min(r->width - 1, x1 + margin);
        y1 = std::min(r->height - 1, y1 + margin);
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Ink of 80 x 80 inside 100 x 100 grows to 84 x 84 with a margin of 2: 7056 is under 7500, so
    // it is copied. The double arithmetic keeps the products from overflowing int.
    if (static_cast<double>(w) * h > 0.75 * r->width * r->height) return r;
    auto out = std::make_shared<Raster>();
    out->scale = r->scale;
    // Pixel offsets become local units, so the kept pixels stay where they were.
    out->originX = r->originX + x0 / r->scale;
    out->originY = r->originY + y0 / r->scale;
    out->width = w;
    out->height = h;
    out->stride = w * 4;
    out->cropped = area;
    out->pixels.resize(static_cast<std::size_t>(out->stride) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * out->stride,
                    r->pixels.data() + static_cast<std::size_t>(y0 + y) * r->stride +
                        static_cast<std::size_t>(x0) * 4,
                    static_cast<std::size_t>(out->stride));
    return out;
}

std::shared_ptr<const Raster> RectArt::raster(double scale) const {
    auto r = std::make_shared<Raster>();
    scale = fitScale(rect_, scale);
    r->scale = scale;
    r->originX = rect_.x;
    r->originY = rect_.y;
    r->width = std::max(1, static_cast<int>(std::ceil(rect_.width * scale)));
    r->height = std::max(1, static_cast<int>(std::ceil(rect_.height * scale)));
    r->stride = r->width * 4;
    r->pixels.resize(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height));
    std::uint32_t a = argb_ >> 24;
    // Rounds down, so no colour exceeds alpha: 100 at alpha 128 gives 50.
    auto pm = [a](std::uint32_t c) { return static_cast<std::uint8_t>(c * a / 255); };
    std::uint8_t px[4] = {pm(argb_ & 0xff), pm((argb_ >> 8) & 0xff), pm((argb_ >> 16) & 0xff),
                          static_cast<std::uint8_t>(a)};
    for (std::size_t i = 0; i < r->pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k) r->pixels[i + static_cast<std::size_t>(k)] = px[k];
    return r;
}

}  // namespace rt
