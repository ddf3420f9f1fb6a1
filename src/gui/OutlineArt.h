#pragma once

#include <cstdint>
#include <memory>

#include "display/ArtSource.h"

namespace gui {

// A soft rounded outline around a rectangle, drawn by code: a thin line with a glow that
// fades outwards and inwards. Never hit, so it leaves the pointer to what it outlines.
class OutlineArt : public rt::ArtSource {
  public:
    struct Style {
        std::uint32_t rgb = 0xffd27a;      // the line's colour
        double line = 1.6;                 // the line's width (local units)
        double glow = 5;                   // how far the glow reaches past the line
        double glowAlpha = 0.55;           // the glow's strength next to the line
        double radius = 7;                 // the corners' radius
        std::uint32_t edgeRgb = 0x1b1420;  // a dark rim outside the line, for contrast
        double edge = 0;                   // the rim's width (0: none)
    };

    OutlineArt(rt::Rect rect, Style style);
    rt::Rect bounds() const override;
    std::shared_ptr<const rt::Raster> raster(double scale) const override;
    bool hit(rt::Point) const override { return false; }

  private:
    // Distance from a local point to the rounded rectangle's border (0 on it).
    double borderDistance(double x, double y, bool& inside) const;

    rt::Rect rect_;
    Style style_;
};

}  // namespace gui
