/*
 * Draws a whole SVG or PNG file into a raster at the scale asked for. raster looks in the shared
 * cache under this art's key and the scale, and on a miss has paint draw the picture and stores
 * it. rasterPart does the same when the whole picture fits, and otherwise draws only the visible
 * part.
 */
#include "art/PictureArt.h"

#include <cairo.h>

#include <cstring>

#include "art/SvgArt.h"
#include "log/DebugLog.h"

namespace rt {

namespace {

struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

// cairo calls this again and again for the next `length` bytes, and `at` keeps the place between
// calls. A request past the end fails whole, without a partial copy; `at` never exceeds the size,
// so the subtraction cannot wrap.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Reads the header without decoding the image: the signature takes 8 bytes, the chunk's length 4
// and its type 4, so the width is at 16 and the height at 20, ending at byte 24. With a zero size
// it returns false, but the outputs are already written.
bool pngSize(const std::string& bytes, double& width, double& height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores numbers high byte first: 00 00 01 2C is 300. The cast to unsigned char keeps
    // bytes from 0x80 up from being sign-extended.
    auto be32 = [&](std::size_t at) {
        auto b = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
        };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

// Members are initialised in the order the class declares them, so svg_ must stay ahead of the
// label and size read through it, and context_ ahead of key_.
PictureArt::PictureArt(std::shared_ptr<const SvgFile> svg, std::shared_ptr<ArtContext> context)
    : svg_(std::move(svg)),
      label_(svg_->label()),
      width_(svg_->viewBox().width),
      height_(svg_->viewBox().height),
      context_(std::move(context)),
      key_(context_->cache.newArtId()) {}

PictureArt::PictureArt(std::string label, std::string png, double width, double height,
                       std::shared_ptr<ArtContext> context)
    : label_(std::move(label)),
      png_(std::move(png)),
      width_(width),
      height_(height),
      context_(std::move(context)),
      key_(context_->cache.newArtId()) {}

std::shared_ptr<const Raster> PictureArt::raster(double scale) const {
    if (auto hit = context_->cache.find(key_, scale)) return hit;
    auto r = blankRaster(bounds(), scale, 0, 0, &context_->cache);
    paint(*r);
    // A picture that could not be drawn is stored as well, so a later hit does not try it, or log
    // its warning, again.
    context_->cache.insert(key_, scale, r);
    return r;
}

std::shared_ptr<const Raster> PictureArt::rasterPart(double scale, const Rect& visible) const {
    if (fitsWhole(bounds(), scale)) return raster(scale);
    // Not put in the cache: the key holds only art and scale, so a later find could return the
    // wrong part.
    auto r = blankRaster(bounds().intersected(visible), drawableScale(bounds(), scale), 0, 0,
                         &context_->cache);
    paint(*r);
    return r;
}

void PictureArt::paint(Raster& r) const {
    if (r.width > 0 && r.height > 0) {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            r.pixels.data(), CAIRO_FORMAT_ARGB32, r.width, r.height, r.stride);
        cairo_t* cr = cairo_create(surface);
        // Scale comes before translate because cairo applies the later call to the coordinates
        // first. With an origin of 10 and a scale of 2, x = 15 lands on pixel 10.
        cairo_scale(cr, r.scale, r.scale);
        cairo_translate(cr, -r.originX, -r.originY);
        if (svg_) {
            if (RsvgHandle* h = svg_->handle()) {
                std::string why;
                if (!rasteriser::drawDocument(h, cr, Rect{0, 0, width_, height_}, why))
                    DebugLog::warn("art: " + label_ + ": cannot draw it: " + why);
            }
        } else {
            PngReader reader{&png_};
            cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readPng, &reader);
            if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
                cairo_set_source_surface(cr, image, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                // Scaled, the edge pixels stay solid instead of fading into the outside.
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_paint(cr);
            } else {
                DebugLog::warn("art: " + label_ + ": cannot decode the PNG");
            }
            // Needed after a failure too, as cairo then returns an error surface and not null.
            cairo_surface_destroy(image);
        }
        cairo_destroy(cr);
        // The surface draws straight into r.pixels; finishing it completes the drawing and ends
        // cairo's use of that memory.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}

}  // namespace rt
