#pragma once

#include <filesystem>
#include <string>

#include "display/Geometry.h"

typedef struct _cairo cairo_t;

// The parsed document a rasteriser draws from, opaque to the rest of the art library: librsvg's
// natively, the page's own in the browser.
#ifdef MAYDAY_WEB
namespace rt {
struct WebSvgDocument;
}
using RsvgHandle = rt::WebSvgDocument;
#else
typedef struct _RsvgHandle RsvgHandle;
#endif

namespace rt::rasteriser {

// Whether the rasteriser draws an element with opacity (a mask, a clip path, blending) on a
// scratch surface the size of the whole document and composes it back over all the target
// shows, as librsvg does: such elements are then drawn apart, each clipped to its ink.
#ifdef MAYDAY_WEB
constexpr bool kLayersSpanTheDocument = false;
#else
constexpr bool kLayersSpanTheDocument = true;
#endif

// What draws and measures SVG art for the art library. The same pieces, bounds and hit tests
// follow from either implementation: natively librsvg (SvgRasteriserRsvg.cpp), in the browser
// the page's wasm rasteriser.

// Reads the document `text`; images it links to are found beside `path`. Null with the reason
// in `why` when it cannot be read. Each document is released once by `release`.
RsvgHandle* parse(const std::string& text, const std::filesystem::path& path, std::string& why);
void release(RsvgHandle* document);

// Whether a quick reading finds `text` well-formed XML as the rasteriser would read it (its
// declarations and entities included), without making a document; false also when there is no
// such quick reading, so that the caller reads the text in full for the rasteriser's verdict.
bool wellFormed(const std::string& text);

// The ink and the logical (geometry) rectangles of the element "#id", or of the whole drawing
// when `id` is empty, with the document laid over `viewport`; false with the reason when
// there is none.
bool geometry(RsvgHandle* document, const std::string& id, const Rect& viewport, Rect& ink,
              Rect& logical, std::string& why);

// Draws the element "#id" (with its ancestors' transforms) or the whole document on `cr` under
// its matrix and clip, the document laid over `viewport`; false with the reason when it fails.
bool drawLayer(RsvgHandle* document, cairo_t* cr, const std::string& id, const Rect& viewport,
               std::string& why);
bool drawDocument(RsvgHandle* document, cairo_t* cr, const Rect& viewport, std::string& why);

}  // namespace rt::rasteriser
