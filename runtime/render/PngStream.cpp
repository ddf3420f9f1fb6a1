#include "render/PngStream.h"

#include <unistd.h>

#include <cerrno>

namespace rt {

namespace {

cairo_status_t writeAll(void* closure, const unsigned char* data, unsigned int length) {
    int fd = *static_cast<int*>(closure);
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writePngTo(cairo_surface_t* surface, int fd) {
    return cairo_surface_write_to_png_stream(surface, &writeAll, &fd) == CAIRO_STATUS_SUCCESS;
}

}  // namespace rt
