#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/Geometry.h"

namespace rt {

class DisplayObject;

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
// The same over the pixels from (x, y), w x h of them, cut to both surfaces.
ImageDifference compareImages(cairo_surface_t* a, cairo_surface_t* b, int x, int y, int width,
                              int height);

// Where a named child is drawn: its dotted path of labels, as the art library names it, and
// its area in viewBox units from the viewBox's top-left corner.
struct NamedRegion {
    std::string path;
    Rect area;
};

// How a named child's own region differs, which a small piece lost from a large page would not
// move by much: a child looks the same when its region does by the page's bound.
struct ChildDifference {
    std::string path;
    ImageDifference difference;
};

// The regions of the named elements (an inkscape:label on an element that is no layer) of the
// document `text`, as librsvg draws it whole.
std::vector<NamedRegion> namedRegions(const std::string& text, const std::filesystem::path& file);

// The same for the named objects under `symbol` as placed on its stage, in stage units.
std::vector<NamedRegion> namedRegions(const DisplayObject& symbol);

// Compares two drawings of a document at `scale` over each region (one per path: the union of
// the areas found for it) within the `page` (document units; its pixels from the surfaces'
// corner), in the order the paths first come.
std::vector<ChildDifference> compareRegions(cairo_surface_t* a, cairo_surface_t* b, double scale,
                                            const Rect& page,
                                            const std::vector<NamedRegion>& regions);

// Draws an SVG file whole, as librsvg draws it, over white: its viewBox from the surface's
// top-left corner at `scale` pixels a unit. Returns false with the reason in `why`.
bool drawSvgWhole(const std::filesystem::path& file, double scale, cairo_surface_t* target,
                  std::string& why);
// The same for the document `text`, whose links are relative to `file`.
bool drawSvgWhole(const std::string& text, const std::filesystem::path& file, double scale,
                  cairo_surface_t* target, std::string& why);

}  // namespace rt
