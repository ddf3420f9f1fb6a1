#pragma once

#include "display/Geometry.h"
#include "display/Stage.h"

namespace rt {

// How the logical stage is placed in a pixel area of `width` x `height`: letterboxed and
// centred (show all), stretched (exact fit), cropped (no border) or unscaled and centred.
Matrix stageToDevice(const Stage& stage, int width, int height);

// The stage area in device pixels, rounded to whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};
PixelRect stageViewport(const Stage& stage, int width, int height);

// Rounds a device rectangle outwards to whole pixels.
PixelRect pixelBounds(const Rect& r);

}  // namespace rt
