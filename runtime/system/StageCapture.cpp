#include "system/StageCapture.h"

#include <cairo.h>

#include <cstdio>

#include "system/DebugLog.h"
#include "system/Folders.h"

namespace rt {

namespace {

bool writeBackground(const std::string& path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

bool StageCapture::write(const std::string& path) {
    if (renderer_) return renderer_(path, width_, height_);
    if (!warned_) {
        DebugLog::warn("no renderer built in; screenshots show the background only");
        warned_ = true;
    }
    return writeBackground(path, width_, height_);
}

// Takes the next name no file has yet, as F12 does: a run in a folder that holds another
// run's pictures (a player's home, say) adds its own instead of writing over them.
std::string StageCapture::writeNext() {
    std::string why;
    return writeUnused(
        dir_, "mayday", shots_, [this](const std::string& path) { return write(path); }, why);
}

}  // namespace rt
