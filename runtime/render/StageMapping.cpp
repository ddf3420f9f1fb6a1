#include "render/StageMapping.h"

#include <algorithm>
#include <cmath>

namespace rt {

Matrix stageToDevice(const Stage& stage, int width, int height) {
    double sw = stage.stageWidth(), sh = stage.stageHeight();
    if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return {};
    double fx = width / sw, fy = height / sh;
    double sx = 1, sy = 1;
    switch (stage.scaleMode()) {
        case ScaleMode::ShowAll:
            sx = sy = std::min(fx, fy);
            break;
        case ScaleMode::NoBorder:
            sx = sy = std::max(fx, fy);
            break;
        case ScaleMode::ExactFit:
            sx = fx;
            sy = fy;
            break;
        case ScaleMode::NoScale:
            break;
    }
    // Whole-pixel offsets keep unscaled art on the pixel grid.
    double ox = std::round((width - sw * sx) / 2), oy = std::round((height - sh * sy) / 2);
    return {sx, 0, 0, sy, ox, oy};
}

PixelRect pixelBounds(const Rect& r) {
    if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.right()) ||
        !std::isfinite(r.bottom()))
        return {};
    // Far beyond any target, and within int with room for the margins added to it.
    static constexpr double kLimit = 1 << 29;
    auto whole = [](double v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    int l = whole(std::floor(r.x)), t = whole(std::floor(r.y));
    int rr = whole(std::ceil(r.right())), b = whole(std::ceil(r.bottom()));
    return {l, t, rr - l, b - t};
}

PixelRect stageViewport(const Stage& stage, int width, int height) {
    Matrix m = stageToDevice(stage, width, height);
    Rect r = m.apply(Rect{0, 0, stage.stageWidth(), stage.stageHeight()});
    r = r.intersected(Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
    // Round to the nearest pixel: the bars must not eat a half-covered stage column.
    int l = static_cast<int>(std::lround(r.x)), t = static_cast<int>(std::lround(r.y));
    int rr = static_cast<int>(std::lround(r.right())),
        b = static_cast<int>(std::lround(r.bottom()));
    return {l, t, rr - l, b - t};
}

}  // namespace rt
