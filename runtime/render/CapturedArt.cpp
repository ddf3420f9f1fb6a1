/*
 * Renders the stage off screen, either into a raster held in memory or band by band straight into
 * a PNG. Each capture uses a Renderer of its own with raster keeping turned off, so it neither
 * reads nor disturbs the records of another renderer. A captured raster can be wrapped as fixed
 * art of the stage's size and then shown like other picture data.
 */
#include "render/CapturedArt.h"

#include <cairo.h>

#include <algorithm>

#include "display/ArtSource.h"
#include "display/Picture.h"
#include "render/PngStream.h"
#include "render/Renderer.h"

namespace rt {

namespace {

// Art that is one fixed raster, shown at whatever scale is asked for.
class CapturedArt : public ArtSource {
  public:
    CapturedArt(std::shared_ptr<const Raster> raster, Rect bounds)
        : raster_(std::move(raster)), bounds_(bounds) {}
    Rect bounds() const override { return bounds_; }
    std::shared_ptr<const Raster> raster(double) const override { return raster_; }
    bool hit(Point local) const override { return raster_->alphaAt(local) > 0; }

  private:
    std::shared_ptr<const Raster> raster_;
    Rect bounds_;
};

}  // namespace

std::shared_ptr<Raster> captureStage(Stage& stage, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // cairo returns an error surface rather than null, so it is destroyed here like a real
        // one.
        cairo_surface_destroy(s);
        return nullptr;
    }
    Renderer renderer;
    renderer.setKeepingRasters(false);
    renderer.render(stage, s);
    auto r = std::make_shared<Raster>();
    r->width = width;
    r->height = height;
    r->stride = cairo_image_surface_get_stride(s);
    Matrix m = stageToDevice(stage, width, height);
    r->scale = std::max(m.a, m.d);
    // The stage coordinate of the image's left edge, the inverse of x * a + tx at pixel 0: with a
    // = 2 and tx = 100 (a bar on the left) it is -50.
    r->originX = -m.tx / m.a;
    r->originY = -m.ty / m.d;
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Copied before the surface is destroyed, since the surface owns these bytes.
    r->pixels.assign(data,
                     data + static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(height));
    cairo_surface_destroy(s);
    return r;
}

std::shared_ptr<PictureData> captureStagePicture(Stage& stage, int width, int height) {
    auto raster = captureStage(stage, width, height);
    if (!raster) return nullptr;
    Rect bounds{0, 0, stage.stageWidth(), stage.stageHeight()};
    return std::make_shared<PictureData>(bounds.width, bounds.height,
                                         std::make_shared<CapturedArt>(raster, bounds));
}

bool writePng(Stage& stage, int width, int height, int fd, int bandRows) {
    if (width <= 0 || height <= 0 || bandRows <= 0) return false;
    // A band of rows at a time, encoded as it is drawn: a screenshot of a large window would
    // otherwise hold a whole frame of pixels beside the window's own.
    int rows = std::min(height, bandRows);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        Renderer renderer;
        renderer.setKeepingRasters(false);
        PngRows png(fd, width, height);
        for (int y = 0; ok && y < height; y += rows) {
            renderer.renderRows(stage, s, width, height, y);
            // The last band may be shorter: 300 rows in bands of 128 start at 0, 128 and 256, and
            // the last one writes 44.
            ok = png.write(cairo_image_surface_get_data(s), std::min(rows, height - y),
                           cairo_image_surface_get_stride(s));
        }
        ok = ok && png.finish();
    }
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace rt
