#include "render/StageCapture.h"

#include <cairo.h>

#include <cstdio>

#include "log/DebugLog.h"
#include "render/PngStream.h"
#include "system/Folders.h"

namespace rt {

namespace {

bool writeBackground(int fd, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool ok = writePngTo(s, fd);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

bool StageCapture::write(const std::string& path) {
    std::string why;
    return writeReplacing(
        path, [this](int fd) { return writeTo(fd); }, why);
}

bool StageCapture::writeTo(int fd) {
    if (renderer_) return renderer_(fd, width_, height_);
    if (!warned_) {
        DebugLog::warn("no renderer built in; screenshots show the background only");
        warned_ = true;
    }
    return writeBackground(fd, width_, height_);
}

// Takes the next name no file has yet, as F12 does: a run in a folder that holds another
// run's pictures (a player's home, say) adds its own instead of writing over them.
std::string StageCapture::writeNext() {
    std::string why;
    return writeUnused(
        dir_, "mayday", shots_, [this](int fd) { return writeTo(fd); }, why);
}

}  // namespace rt
