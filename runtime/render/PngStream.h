#pragma once

#include <cairo.h>

namespace rt {

// Writes `surface` as a PNG through the open file `fd` (cairo's stream writer, so the file
// written is the one the caller opened, whatever its name means by now). False when cairo
// or the file refused any of it.
bool writePngTo(cairo_surface_t* surface, int fd);

}  // namespace rt
