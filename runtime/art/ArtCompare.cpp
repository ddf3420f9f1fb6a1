#include "art/ArtCompare.h"

#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace rt {

ImageDifference compareImages(cairo_surface_t* a, cairo_surface_t* b, int width, int height) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    width = std::min({width, cairo_image_surface_get_width(a), cairo_image_surface_get_width(b)});
    height =
        std::min({height, cairo_image_surface_get_height(a), cairo_image_surface_get_height(b)});
    ImageDifference out;
    if (width <= 0 || height <= 0) return out;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    double squares = 0;
    long far = 0;
    for (int y = 0; y < height; ++y) {
        auto* ra = reinterpret_cast<const std::uint32_t*>(pa + static_cast<std::ptrdiff_t>(y) * sa);
        auto* rb = reinterpret_cast<const std::uint32_t*>(pb + static_cast<std::ptrdiff_t>(y) * sb);
        for (int x = 0; x < width; ++x) {
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                int d = static_cast<int>((ra[x] >> shift) & 0xff) -
                        static_cast<int>((rb[x] >> shift) & 0xff);
                squares += d * d;
                worst = std::max(worst, std::abs(d));
            }
            if (worst > 8) ++far;
        }
    }
    double pixels = static_cast<double>(width) * height;
    double mse = squares / (3 * pixels);
    out.psnr =
        mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : std::numeric_limits<double>::infinity();
    out.farOff = static_cast<double>(far) / pixels;
    return out;
}

bool drawSvgWhole(const std::filesystem::path& file, double scale, cairo_surface_t* target,
                  std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return drawSvgWhole(text.str(), file, scale, target, why);
}

bool drawSvgWhole(const std::string& text, const std::filesystem::path& file, double scale,
                  cairo_surface_t* target, std::string& why) {
    GError* error = nullptr;
    GInputStream* stream =
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    GFile* base = g_file_new_for_path(file.c_str());
    RsvgHandle* h =
        rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(stream);
    if (!h) {
        why = error && error->message ? error->message : "librsvg cannot read it";
        if (error) g_error_free(error);
        return false;
    }
    rsvg_handle_set_dpi(h, 96);
    // One user unit a pixel at scale 1, as the game takes it: a file's width of "120mm" over
    // a viewBox 120 wide is drawn 120 pixels wide.
    gdouble w = 0, hh = 0;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    // A document that gives no size is drawn over the extent of its drawing, as
    // rsvg-convert draws it: that extent from the top-left corner.
    RsvgRectangle extent{};
    if (hasViewBox) {
        w = viewBox.width;
        hh = viewBox.height;
    } else if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh)) {
        RsvgRectangle logical{}, unit{0, 0, 1, 1};
        rsvg_handle_get_geometry_for_layer(h, nullptr, &unit, &extent, &logical, nullptr);
        w = extent.x + extent.width;
        hh = extent.y + extent.height;
    }
    // Drawn on a transparent surface of its own, then over white: the game draws a symbol
    // into rasters of its own, where what blends with the background finds transparency, not
    // the page. (librsvg reads the background from the surface itself, not from a group.)
    cairo_surface_t* layer =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                   cairo_image_surface_get_height(target));
    cairo_t* drawn = cairo_create(layer);
    cairo_scale(drawn, scale, scale);
    cairo_translate(drawn, -extent.x, -extent.y);
    RsvgRectangle viewport{0, 0, w, hh};
    bool ok = rsvg_handle_render_document(h, drawn, &viewport, &error);
    cairo_destroy(drawn);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
    if (!ok) {
        why = error && error->message ? error->message : "librsvg cannot draw it";
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    g_object_unref(h);
    return ok;
}

}  // namespace rt
