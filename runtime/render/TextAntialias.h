#pragma once

#include <cairo.h>

#include "display/Stage.h"

namespace rt {

// The anti-aliasing text is drawn with at the stage's quality: the same whichever library lays
// the text out (pango natively, FreeType in the browser).
inline cairo_antialias_t antialiasFor(Quality q) {
    switch (q) {
        case Quality::Low:
            return CAIRO_ANTIALIAS_NONE;
        case Quality::Medium:
            return CAIRO_ANTIALIAS_FAST;
        case Quality::High:
            return CAIRO_ANTIALIAS_GRAY;
        case Quality::Best:
            return CAIRO_ANTIALIAS_BEST;
    }
    return CAIRO_ANTIALIAS_GRAY;
}

}  // namespace rt
