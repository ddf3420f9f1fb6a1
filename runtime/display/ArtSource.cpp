#include "display/ArtSource.h"

#include <cmath>

namespace rt {

double fitScale(const Rect& bounds, double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height) || bounds.empty())
        return scale > 0 && std::isfinite(scale) ? scale : 1;
    // Rounding out to whole pixels adds up to two a side.
    constexpr double side = kMaxRasterSide - 2;
    double s = std::min({scale, side / bounds.width, side / bounds.height});
    double pixels = (bounds.width * s + 2) * (bounds.height * s + 2);
    if (pixels > kMaxRasterPixels) s *= std::sqrt(kMaxRasterPixels / pixels);
    return s;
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
    auto pm = [a](std::uint32_t c) { return static_cast<std::uint8_t>(c * a / 255); };
    std::uint8_t px[4] = {pm(argb_ & 0xff), pm((argb_ >> 8) & 0xff), pm((argb_ >> 16) & 0xff),
                          static_cast<std::uint8_t>(a)};
    for (std::size_t i = 0; i < r->pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k) r->pixels[i + static_cast<std::size_t>(k)] = px[k];
    return r;
}

}  // namespace rt
