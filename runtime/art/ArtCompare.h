#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace rt {

// How far two drawings differ over an area: the PSNR of their colour channels (infinite when
// equal) and the share of pixels off by more than 8/255 in some channel.
struct ImageDifference {
    double psnr = 0;
    double farOff = 0;
    // Equal within anti-aliasing.
    bool alike() const { return psnr >= 40 && farOff <= 0.001; }
};

// Compares the top-left w x h pixels of two ARGB32 image surfaces.
ImageDifference compareImages(cairo_surface_t* a, cairo_surface_t* b, int width, int height);

// Draws an SVG file whole, as librsvg draws it, over white: its viewBox from the surface's
// top-left corner at `scale` pixels a unit. Returns false with the reason in `why`.
bool drawSvgWhole(const std::filesystem::path& file, double scale, cairo_surface_t* target,
                  std::string& why);
// The same for the document `text`, whose links are relative to `file`.
bool drawSvgWhole(const std::string& text, const std::filesystem::path& file, double scale,
                  cairo_surface_t* target, std::string& why);

}  // namespace rt
