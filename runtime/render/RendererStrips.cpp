// The strip drawing: large redraws drawn in bands of rows on the band threads.
#include <algorithm>
#include <thread>

#include "display/Container.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "render/Renderer.h"
#include "render/RendererParts.h"
#include "thread/BandPool.h"

namespace rt {

// Walks the tree as `draw` does over `extents`, finding the raster and block map of every
// object drawn, so that bands of the frame can then be drawn at once with nothing to find or
// store. False where something is drawn that bands cannot share (text, masks): the frame is
// then drawn in one piece.
bool Renderer::prepare(const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
                       const Rect& extents, int& leaves, double inherited) {
    if (!node->visible() || node->isMask()) return true;
    double a = inherited * node->alpha();
    if (a <= 0) return true;
    Matrix m = placed(*node, parent * node->localMatrix());
    if (!drawable(m)) return true;
    if (auto mask = node->mask()) {
        Rect mb = (stageMatrix_ * mask->concatenatedMatrix()).apply(mask->localBounds());
        return mb.intersected(extents).empty();
    }
    if (auto* container = dynamic_cast<Container*>(node.get())) {
        // The bounds of a group are measured here, not by the bands.
        if (a < 1) container->localBounds();
        for (auto& k : container->children())
            if (!prepare(k, m, extents, leaves, a)) return false;
        return true;
    }
    if (m.apply(node->localBounds()).intersected(extents).empty()) return true;
    auto rec = records_.find(node.get());
    if (rec == records_.end()) return false;
    if (rec->second.order < hidden_.size() && hidden_[rec->second.order]) return true;
    const ArtSource* art = nullptr;
    if (auto* shape = dynamic_cast<Shape*>(node.get()))
        art = shape->art().get();
    else if (auto* pic = dynamic_cast<Picture*>(node.get()))
        art = pic->data() ? pic->data()->art().get() : nullptr;
    else if (dynamic_cast<TextField*>(node.get()))
        return false;
    ++leaves;
    if (!art) return true;
    Matrix at = m;
    auto r = exactOf(*node, *art, m);
    if (r)
        at = Matrix{};
    else if (inPieces(*art, m))
        return false;  // its pieces are drawn as they are needed
    else
        r = rasterOf(*node, *art, rasterScale(m), m);
    if (r && r->width > 0) {
        const TileMap& map = tilesOf(r);
        // Turned or freely scaled, the blocks it reaches are found once for all the bands.
        Matrix place = rasterPlacement(*r, at);
        if (!snapToPixels(place)) findReach(rec->second.reach, *r, map, place);
    }
    return true;
}

bool Renderer::drawBands(Stage& stage, cairo_surface_t* target, const std::vector<PixelRect>& dirty,
                         const PixelRect& viewport, const DrawState& state) {
    constexpr int T = TileMap::kSide;
    // Below this many pixels a frame is drawn quicker on one thread than handed out.
    constexpr long kMinPixels = 512L * 512;
    if (!tiled_ || !keep_) return false;
    long pixels = 0;
    for (auto& d : dirty) {
        PixelRect c = clipped(d, viewport);
        pixels += static_cast<long>(c.width) * c.height;
    }
    PixelRect box = clipped(pixelBounds(state.extents), {0, 0, width_, height_});
    if (pixels < kMinPixels || box.height < 2 * T || !bandPool()) return false;
    int leaves = 0;
    Matrix base = stageMatrix_;
    for (auto& k : stage.children())
        if (!prepare(k, base, state.extents, leaves)) return false;
    // A thread per so many pixels redrawn: composing is bound by memory, and past a few
    // threads each costs more CPU waiting on it than it saves (a 1920 x 1440 frame takes four).
    constexpr long kPixelsPerThread = 768L * 1024;
    int threads = static_cast<int>(
        std::min<long>(pool_->workers() + 1, (pixels + kPixelsPerThread - 1) / kPixelsPerThread));
    // A few bands a thread of the pool, in whole rows of blocks, so that an uneven frame still
    // shares out; the bands are the same on however many threads they are drawn.
    int bandRows = std::max(T, (box.height / (3 * (pool_->workers() + 1)) + T - 1) / T * T);
    int count = (box.height + bandRows - 1) / bandRows;
    unsigned char* data = cairo_image_surface_get_data(target);
    cairo_format_t format = cairo_image_surface_get_format(target);
    int stride = cairo_image_surface_get_stride(target);
    frozen_ = true;
    pool_->run(
        count,
        [&](int i) {
            int y0 = box.y + i * bandRows, y1 = std::min(box.y + box.height, y0 + bandRows);
            // A surface of its own over the same pixels: the bands share no cairo object, and each
            // writes only its own rows.
            cairo_surface_t* s =
                cairo_image_surface_create_for_data(data, format, width_, height_, stride);
            cairo_t* cr = cairo_create(s);
            for (auto& d : dirty) cairo_rectangle(cr, d.x, d.y, d.width, d.height);
            cairo_clip(cr);
            cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
            cairo_clip(cr);
            cairo_rectangle(cr, 0, y0, width_, y1 - y0);
            cairo_clip(cr);
            double x1, yy1, x2, y2;
            cairo_clip_extents(cr, &x1, &yy1, &x2, &y2);
            if (x2 > x1 && y2 > yy1) {
                DrawState band{state.quality, Rect{x1, yy1, x2 - x1, y2 - yy1}};
                for (auto& k : stage.children()) draw(cr, k, base, band.extents, false, band);
            }
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        },
        threads);
    frozen_ = false;
    drawn_ += leaves;
    return true;
}

BandPool* Renderer::bandPool() {
    constexpr int kMaxWorkers = 8;
    // A capture draws one frame: not worth its threads.
    if (!pool_ && keep_) {
        int workers =
            std::min(static_cast<int>(std::thread::hardware_concurrency()) - 1, kMaxWorkers);
        if (workers >= 1) pool_ = std::make_unique<BandPool>(workers);
    }
    return pool_.get();
}

}  // namespace rt
