#pragma once

#include <cairo.h>

#include <cstdint>

namespace rendertest {

// An image for one case to draw into, destroyed with it; pixels read back as 32-bit words.
struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h, cairo_format_t format = CAIRO_FORMAT_ARGB32)
        : s(cairo_image_surface_create(format, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    std::uint32_t at(int x, int y) const {
        cairo_surface_flush(s);
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

}  // namespace rendertest
