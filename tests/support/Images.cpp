/*
 * Compares two pictures byte by byte, the cairo overload handing its surfaces' pixels to the one
 * over plain memory. Size and stride are taken from the first surface alone.
 */
#include "support/Images.h"

#include <algorithm>
#include <cstdlib>

namespace support {

PixelDifference differenceOf(const unsigned char* a, const unsigned char* b, int width, int height,
                             int stride, bool alpha) {
    PixelDifference d;
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Widened before multiplying, so that a large image does not overflow int.
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * stride + x * 4;
            int most = 0;
            for (int c = 0; c < channels; ++c)
                most = std::max(most, std::abs(a[at + c] - b[at + c]));
            // A pixel counts once: channels off by 0, 3 and 7 add one pixel and offer 7 as the
            // largest.
            d.pixels += most > 0;
            d.largest = std::max(d.largest, most);
        }
    return d;
}

PixelDifference differenceOf(cairo_surface_t* a, cairo_surface_t* b) {
    // Cairo wants pending drawing finished before the pixels are read directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    // RGB24 keeps its fourth byte undefined: it is no part of the picture.
    const bool alpha = cairo_image_surface_get_format(a) != CAIRO_FORMAT_RGB24;
    return differenceOf(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                        cairo_image_surface_get_width(a), cairo_image_surface_get_height(a),
                        cairo_image_surface_get_stride(a), alpha);
}

}  // namespace support
