#pragma once

#include <cairo.h>

#include <cstddef>

namespace support {

// How two images of the same size differ: the pixels that differ in some channel, and the
// largest difference in a channel (0 to 255).
struct PixelDifference {
    int pixels = 0;
    int largest = 0;
};

// Over 32-bit pixels, `width` x `height` of them with rows `stride` bytes apart; with
// `alpha` false the fourth byte (the unused one of RGB24) is left out.
PixelDifference differenceOf(const unsigned char* a, const unsigned char* b, int width, int height,
                             int stride, bool alpha = true);
// Over two image surfaces of the same size and format.
PixelDifference differenceOf(cairo_surface_t* a, cairo_surface_t* b);

}  // namespace support
