/*
 * Renders a glowing rounded outline into a pixel raster, computing each pixel from its distance to
 * the border. raster() takes the padded area from bounds(), asks borderDistance() about each
 * pixel's centre, turns the distance into line, glow and rim strengths, and blends the three. The
 * object does not change after construction.
 */
#include "gui/OutlineArt.h"

#include <algorithm>
#include <cmath>

namespace gui {

OutlineArt::OutlineArt(rt::Rect rect, Style style) : rect_(rect), style_(style) {
    // A 100 by 10 rectangle with radius 7 gets radius 5, so the half sizes in borderDistance()
    // never go negative. The rectangle's own sides must not be negative, as std::clamp needs
    // ordered limits.
    style_.radius = std::clamp(style_.radius, 0.0, std::min(rect.width, rect.height) / 2);
}

rt::Rect OutlineArt::bounds() const {
    // With the default style this is 0.8 + 5 + 1 = 6.8 units on each side.
    const double pad = style_.line / 2 + std::max(style_.glow, style_.edge) + 1;
    return {rect_.x - pad, rect_.y - pad, rect_.width + 2 * pad, rect_.height + 2 * pad};
}

double OutlineArt::borderDistance(double x, double y, bool& inside) const {
    // Signed distance to a rounded box, centred.
    const double r = style_.radius;
    const double hx = rect_.width / 2 - r, hy = rect_.height / 2 - r;
    const double px = std::abs(x - (rect_.x + rect_.width / 2)) - hx;
    const double py = std::abs(y - (rect_.y + rect_.height / 2)) - hy;
    const double outside = std::hypot(std::max(px, 0.0), std::max(py, 0.0));
    // For a 20 by 10 box with radius 2, the centre gives px = -8 and py = -3, so the result is 0 -
    // 3 - 2 = -5: five units inside the nearest side.
    const double signedDistance = outside + std::min(std::max(px, py), 0.0) - r;
    inside = signedDistance < 0;
    return std::abs(signedDistance);
}

std::shared_ptr<const rt::Raster> OutlineArt::raster(double scale) const {
    const rt::Rect b = bounds();
    // Everything below must use the fitted scale, since the raster's size and the pixel positions
    // both depend on it.
    scale = rt::fitScale(b, scale);
    auto r = std::make_shared<rt::Raster>();
    r->scale = scale;
    r->originX = b.x;
    r->originY = b.y;
    r->width = std::max(1, static_cast<int>(std::ceil(b.width * scale)));
    r->height = std::max(1, static_cast<int>(std::ceil(b.height * scale)));
    r->stride = r->width * 4;
    r->pixels.resize(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height));
    const double half = style_.line / 2;
    // Anti-aliasing over about one pixel.
    const double aa = 1 / scale;
    auto channel = [](std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xff) / 255.0; };
    for (int py = 0; py < r->height; ++py) {
        for (int px = 0; px < r->width; ++px) {
            const double x = b.x + (px + 0.5) / scale, y = b.y + (py + 0.5) / scale;
            bool inside = false;
            const double d = borderDistance(x, y, inside);
            // The line, then the glow fading from its edge, then (outside only) the dark rim.
            const double lineA = std::clamp((half + aa / 2 - d) / aa, 0.0, 1.0);
            const double past = std::max(0.0, d - half);
            double glowA = 0;
            if (style_.glow > 0 && past < style_.glow) {
                // The fade is quadratic: halfway out, t is 0.5 and a strength of 0.55 drops to
                // 0.1375, or 0.0825 inside.
                const double t = 1 - past / style_.glow;
                glowA = style_.glowAlpha * t * t * (inside ? 0.6 : 1.0);
            }
            double edgeA = 0;
            if (!inside && style_.edge > 0)
                edgeA = std::clamp((half + style_.edge + aa / 2 - d) / aa, 0.0, 1.0) * 0.7 *
                        (1 - lineA);
            // Composite: rim under glow under line, all premultiplied.
            double a = 0, cr = 0, cg = 0, cb = 0;
            auto over = [&](std::uint32_t rgb, double alpha) {
                cr = channel(rgb, 16) * alpha + cr * (1 - alpha);
                cg = channel(rgb, 8) * alpha + cg * (1 - alpha);
                cb = channel(rgb, 0) * alpha + cb * (1 - alpha);
                a = alpha + a * (1 - alpha);
            };
            over(style_.edgeRgb, edgeA);
            over(style_.rgb, glowA);
            over(style_.rgb, lineA);
            // Uncovered pixels keep the zero bytes that resize() gave them.
            if (a <= 0) continue;
            auto* p =
                &r->pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(r->stride) +
                           static_cast<std::size_t>(px) * 4];
            auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            // Bytes are stored blue, green, red, alpha.
            p[0] = byte(cb);
            p[1] = byte(cg);
            p[2] = byte(cr);
            p[3] = byte(a);
        }
    }
    return r;
}

}  // namespace gui
