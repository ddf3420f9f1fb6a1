/*
 * Draws the stage's display tree into a cairo image surface, redrawing only what changed where it
 * can. renderOn() first fixes the frame's scale and viewport, then collects the tree into entries,
 * compares them with the records of earlier frames to get dirty rectangles, and draws within
 * those. Drawing goes through drawBands() or the recursive draw(), which ends in drawArt() for
 * each leaf. The leaf code reads members such as stageMatrix_, records_ and hidden_, so it depends
 * on the steps that renderOn() runs before it.
 */
#include "render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "display/Container.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "render/RendererParts.h"
#include "render/TextPainter.h"
#include "thread/BandPool.h"

namespace rt {

namespace {

// Raster scales come in steps of 2^(1/4) relative to the stage scale, so that objects
// that scale a little (tweens) keep reusing cached rasters; unscaled art is exact.
double quantiseScale(double relative) {
    // A scale that is zero, negative or not finite has no usable logarithm and counts as unscaled.
    if (relative <= 0 || !std::isfinite(relative)) return 1;
    // Rounds up to the next quarter step, so rasters are shrunk rather than enlarged: 1.1 gives 4
    // * log2 = 0.55, so k = 1 and the scale is 1.189. The small subtraction keeps a 1 with
    // rounding noise from jumping to that step.
    double k = std::ceil(4 * std::log2(relative) - 1e-6);
    return std::exp2(k / 4);
}

// Rasters are made at (or just above) the scale they show at, so bilinear is enough for High;
// cairo's GOOD filter convolves when it scales down, at several frame copies a frame.
cairo_filter_t filterFor(Quality q) {
    switch (q) {
        case Quality::Low:
            return CAIRO_FILTER_FAST;
        case Quality::Medium:
            return CAIRO_FILTER_BILINEAR;
        case Quality::High:
            return CAIRO_FILTER_BILINEAR;
        case Quality::Best:
            return CAIRO_FILTER_GOOD;
    }
    return CAIRO_FILTER_BILINEAR;
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::reset() {
    // Makes the next render a full one, and clearing the records also lets go of the rasters they
    // hold.
    valid_ = false;
    records_.clear();
}

void Renderer::placeSprite(const std::shared_ptr<const DisplayObject>& sprite, Point at) {
    auto now = sprite_.lock();
    // An expired sprite locks to null, so placing null over one that is gone changes nothing
    // unless the position differs.
    if (now == sprite && spriteAt_.x == at.x && spriteAt_.y == at.y) return;
    sprite_ = sprite;
    spriteAt_ = at;
    // Moving the sprite does not go through the stage's change count, so this flag is what gets
    // the next frame past the early return in renderOn().
    spriteMoved_ = true;
}

void Renderer::clearSprite() {
    if (sprite_.expired()) return;
    sprite_.reset();
    spriteMoved_ = true;
}

Matrix Renderer::placed(const DisplayObject& node, const Matrix& m) const {
    if (&node != spriteNode_) return m;
    // Only the translation is replaced: the sprite keeps the scale and rotation of its place in
    // the tree, while its origin sits at a stage position whatever its parents' offsets are.
    Point at = stageMatrix_.apply(spriteAt_);
    Matrix moved = m;
    moved.tx = at.x;
    moved.ty = at.y;
    return moved;
}

std::vector<PixelRect> Renderer::render(Stage& stage, cairo_surface_t* target) {
    drawn_ = 0;
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    return renderOn(stage, target, cairo_image_surface_get_width(target),
                    cairo_image_surface_get_height(target), true);
}

void Renderer::renderRows(Stage& stage, cairo_surface_t* band, int frameWidth, int frameHeight,
                          int firstRow) {
    drawn_ = 0;
    if (!band || cairo_surface_get_type(band) != CAIRO_SURFACE_TYPE_IMAGE || frameWidth <= 0 ||
        frameHeight <= 0)
        return;
    // Moves the frame up so that its row firstRow lands on the band's row 0: for the band starting
    // at 128, frame row 130 is drawn on band row 2.
    cairo_surface_set_device_offset(band, 0, -firstRow);
    // Forces a full draw; otherwise an unchanged stage would leave every band after the first
    // undrawn.
    valid_ = false;
    // The size passed is the whole frame's, not the band's, so all bands share one stage matrix.
    renderOn(stage, band, frameWidth, frameHeight, false);
    // Another band of the same frame is another target.
    valid_ = false;
}

std::vector<PixelRect> Renderer::renderOn(Stage& stage, cairo_surface_t* target, int w, int h,
                                          bool whole) {
    // Any change of size, scale mode, quality or stage size alters where or how everything lands,
    // so the old records are no use for a comparison.
    bool full = !valid_ || w != width_ || h != height_ || stage.scaleMode() != mode_ ||
                stage.quality() != quality_ || stage.stageWidth() != stageW_ ||
                stage.stageHeight() != stageH_;
    // After a frame that moved something, a pass at the next tick draws what came to rest
    // exactly.
    bool ticked = stage.tickCount() != tick_;
    // Uses the tick, change count and flags of the previous frame, so it has to come before they
    // are overwritten below.
    if (!full && stage.changeCount() == lastChange_ && !(settling_ && ticked) && !spriteMoved_)
        return {};
    tick_ = stage.tickCount();
    settling_ = false;
    spriteMoved_ = false;
    lastChange_ = stage.changeCount();
    width_ = w;
    height_ = h;
    mode_ = stage.scaleMode();
    quality_ = stage.quality();
    stageW_ = stage.stageWidth();
    stageH_ = stage.stageHeight();
    stageMatrix_ = stageToDevice(stage, w, h);
    stageScale_ = std::max(std::abs(stageMatrix_.a), std::abs(stageMatrix_.d));
    // rasterScale() divides by this, so it must not stay zero.
    if (stageScale_ <= 0) stageScale_ = 1;
    PixelRect viewport = stageViewport(stage, w, h);
    viewport_ = {static_cast<double>(viewport.x), static_cast<double>(viewport.y),
                 static_cast<double>(viewport.width), static_cast<double>(viewport.height)};

    ++frameNo_;
    // Looked up once a frame, not at every node of every walk (each band walks the tree).
    auto sprite = sprite_.lock();
    // The bare pointer is only compared by address in placed(); the local shared pointer keeps the
    // object alive until this frame is drawn.
    spriteNode_ = sprite.get();
    if (!frame_) frame_ = std::make_unique<Frame>();
    Frame& frame = *frame_;
    frame.entries.clear();
    auto root = std::static_pointer_cast<Stage>(stage.shared_from_this());
    Rect vp{static_cast<double>(viewport.x), static_cast<double>(viewport.y),
            static_cast<double>(viewport.width), static_cast<double>(viewport.height)};
    // The inverse takes the stage's own local matrix out in advance, so that a walk from the root
    // agrees with the drawing below, which starts at the children with stageMatrix_ alone.
    collect(root, stageMatrix_ * stage.localMatrix().inverted(), 1, 0, vp, frame);
    if (full) records_.clear();
    std::vector<PixelRect> dirty = diff(frame, viewport);
    // Without skipping, whatever changed is drawn over the whole target.
    if (full || (!tiled_ && !dirty.empty())) {
        full = true;
        dirty = {PixelRect{0, 0, w, h}};
    }
    valid_ = true;
    if (dirty.empty()) return {};

    cairo_t* cr = cairo_create(target);
    for (auto& d : dirty) cairo_rectangle(cr, d.x, d.y, d.width, d.height);
    cairo_clip(cr);
    if (full) {
        // The bars only: the stage area is filled next.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, w, h);
        // With the even-odd rule the area inside both rectangles is not filled, which leaves just
        // the frame around the viewport.
        cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // Clips intersect, so from here on drawing is limited to the parts of the dirty rectangles
    // inside the viewport.
    cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
    cairo_clip(cr);
    double x1, y1, x2, y2;
    // This is the bounding box of the clip, so two distant dirty rectangles also enclose the space
    // between them. It serves to skip nodes early; the clip itself decides which pixels change.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Rect extents{x1, y1, x2 - x1, y2 - y1};
    frameArea_ = clipped(pixelBounds(extents), {0, 0, w, h});
    // Must run before cover_ is chosen, which reads hidden_, and before the background fill, which
    // reads covered_.
    findCovered(frame, pixelBounds(extents));
    // Opaque art at the bottom that covers everything redrawn replaces the background fill.
    cover_ =
        !frame.entries.empty() && !hidden_.front() && coversOpaquely(frame.entries.front(), extents)
            ? frame.entries.front().object
            : nullptr;
    if (!cover_) {
        // Only where no opaque art will cover it.
        constexpr int T = TileMap::kSide;
        PixelRect box = clipped(pixelBounds(extents), {0, 0, w, h});
        cairo_new_path(cr);
        // The end of each range is rounded up so that partly touched tiles count. If tiles were 64
        // pixels, a box from y 100 to 200 would take rows 1 to 3.
        for (int row = box.y / T; row < (box.y + box.height + T - 1) / T; ++row)
            addRuns(cr, row, box.x / T, (box.x + box.width + T - 1) / T, box, [&](int c) {
                return covered_[static_cast<std::size_t>(row * coverColumns_ + c)] < 0;
            });
        cairo_clip(cr);
        // SOURCE replaces the pixels, alpha included; blending a translucent background would let
        // the previous frame show through.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ((background_ >> 16) & 0xff) / 255.0,
                              ((background_ >> 8) & 0xff) / 255.0, (background_ & 0xff) / 255.0,
                              (background_ >> 24) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // A clip can only shrink, so the tile clip is dropped and the dirty and viewport clips are
        // built again for the drawing.
        cairo_reset_clip(cr);
        for (auto& d : dirty) cairo_rectangle(cr, d.x, d.y, d.width, d.height);
        cairo_clip(cr);
        cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
        cairo_clip(cr);
    }
    DrawState state{stage.quality(), extents};
    Matrix base = stageMatrix_;
    // Bands of the threads write the target's pixels directly: only on a whole target.
    if (!whole || !drawBands(stage, target, dirty, viewport, state))
        for (auto& k : stage.children()) draw(cr, k, base, state.extents, false, state);
    cover_ = nullptr;
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return dirty;
}

void Renderer::draw(cairo_t* cr, const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
                    const Rect& extents, bool maskPass, const DrawState& state, double inherited) {
    // A mask is left out of the ordinary walk; it is drawn only by way of the node that it masks.
    if (!node->visible() || (!maskPass && node->isMask())) return;
    double a = maskPass ? 1.0 : inherited * node->alpha();
    if (a <= 0) return;
    Matrix m = placed(*node, parent * node->localMatrix());
    if (!drawable(m)) return;
    std::shared_ptr<DisplayObject> mask = maskPass ? nullptr : node->mask();
    auto* container = dynamic_cast<Container*>(node.get());
    if (container && container->children().empty()) return;
    // Only leaves are tested against the redrawn area here; a container is entered and its leaves
    // are tested one by one.
    if (!container) {
        Rect b = m.apply(node->localBounds());
        if (b.intersected(extents).empty()) return;
    }
    if (mask) {
        // The mask may sit elsewhere in the tree, so its place comes from its own concatenated
        // matrix, not from m. The test comes before the push, so that returning leaves no group
        // open.
        Rect mb = (stageMatrix_ * mask->concatenatedMatrix()).apply(mask->localBounds());
        if (mb.intersected(extents).empty()) return;
        cairo_push_group(cr);
    }
    if (container) {
        // Group alpha only matters where children overlap: with one child drawn, the alpha
        // passes down to it instead of costing a composed group.
        int drawable = 0;
        // Stops at the second child that would draw, since one or more than one is all that
        // matters.
        for (auto& k : container->children())
            if (k->visible() && !k->isMask() && k->alpha() > 0 && ++drawable > 1) break;
        // With alpha 0.5 and two overlapping children, fading each would show the lower through
        // the upper. The group draws both at 1 and fades the result once.
        bool group = a < 1 && drawable > 1;
        if (group) {
            cairo_save(cr);
            // A group's surface takes its size from the clip, so clipping to the visible bounds
            // keeps it small.
            Rect b = m.apply(container->localBounds()).intersected(extents);
            PixelRect pb = pixelBounds(b);
            cairo_rectangle(cr, pb.x, pb.y, pb.width, pb.height);
            cairo_clip(cr);
            cairo_push_group(cr);
        }
        for (auto& k : container->children())
            draw(cr, k, m, extents, maskPass, state, group ? 1.0 : a);
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, a);
            cairo_restore(cr);
        }
    } else {
        drawLeaf(cr, *node, m, a, maskPass, state);
    }
    if (mask) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        // Only the mask's coverage is needed, not its colours.
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        Matrix mm = stageMatrix_ * mask->concatenatedMatrix();
        // The mask draws as its shape, whatever its own visibility and alpha.
        if (auto* mc = dynamic_cast<Container*>(mask.get())) {
            for (auto& k : mc->children()) draw(cr, k, mm, extents, true, state);
        } else {
            drawLeaf(cr, *mask, mm, 1, true, state);
        }
        cairo_pattern_t* shape = cairo_pop_group(cr);
        // Paints the finished content through the mask's alpha. Both patterns came from
        // cairo_pop_group, so they are owned here and released after use.
        cairo_set_source(cr, content);
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
        cairo_pattern_destroy(content);
    }
}

double Renderer::rasterScale(const Matrix& m) const {
    // The steps are relative to the stage scale: at stage scale 2, art at 2.2 is 1.1 times it and
    // gets a raster at about 2.378.
    return stageScale_ * quantiseScale(axisScale(m) / stageScale_);
}

// Whether a cached raster lands under `m` only by resampling (rotated, or at a scale between
// the cached steps), rather than as a copy of its pixels.
bool Renderer::resampled(const Matrix& m) const {
    double s = rasterScale(m);
    constexpr double eps = 1e-9;
    // A mirrored axis has a negative factor and so counts as resampled too.
    return !(std::abs(m.a - s) < eps * s && std::abs(m.d - s) < eps * s && std::abs(m.b) < eps &&
             std::abs(m.c) < eps);
}

bool Renderer::exactAtRest(const DisplayObject& node, const Matrix& m) const {
    // A node without a record does not count as at rest.
    auto it = records_.find(&node);
    return resampled(m) && it != records_.end() && !it->second.moving;
}

bool Renderer::inPieces(const ArtSource& art, const Matrix& m) const {
    // The margin of two device pixels keeps art just outside the edge in reach of filtering.
    // Pieces are used when the visible part alone would not fit in a raster at the full scale.
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    Rect visible = m.inverted().apply(area).intersected(art.bounds());
    double scale = rasterScale(m);
    return !visible.empty() && fitScale(visible, scale) < scale;
}

void Renderer::drawLeaf(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha,
                        bool maskPass, const DrawState& state) {
    drawArt(cr, node, m, alpha, maskPass, state);
    // Without keeping, the rasters are released right after the leaf is drawn, so a capture does
    // not gather those of the whole stage. The record itself stays, since its order and moving
    // state are still looked up.
    if (!keep_)
        if (auto it = records_.find(&node); it != records_.end()) {
            it->second.art = nullptr;
            it->second.raster.reset();
            it->second.exactArt = nullptr;
            it->second.exact.reset();
        }
}

void Renderer::drawArt(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha,
                       bool maskPass, const DrawState& state) {
    // Skips a leaf marked hidden in this frame. A mask is drawn regardless, because its shape is
    // needed even where it would not be seen.
    if (!maskPass)
        if (auto it = records_.find(&node);
            it != records_.end() && it->second.order < hidden_.size() && hidden_[it->second.order])
            return;
    if (!frozen_) ++drawn_;
    if (auto* shape = dynamic_cast<Shape*>(&node)) {
        if (!shape->art()) return;
        // Three ways are tried in order: an exact raster, pieces when the art is too large at this
        // scale, then the cached raster. The exact one is painted with the identity matrix because
        // it is already made in device pixels under m.
        if (!maskPass)
            if (auto exact = exactOf(node, *shape->art(), m)) {
                paintTiles(cr, node, exact, Matrix{}, alpha, filterFor(state.quality), state);
                return;
            }
        if (inPieces(*shape->art(), m)) {
            paintPieces(cr, *shape->art(), m, alpha, filterFor(state.quality), state,
                        !maskPass && exactAtRest(node, m));
            return;
        }
        if (auto r = rasterOf(node, *shape->art(), rasterScale(m), m)) {
            if (maskPass)
                paintRaster(cr, *r, m, alpha, filterFor(state.quality));
            else
                paintTiles(cr, node, r, m, alpha, filterFor(state.quality), state);
        }
        return;
    }
    if (auto* pic = dynamic_cast<Picture*>(&node)) {
        if (!pic->data() || !pic->data()->art()) return;
        // Without smoothing, a picture keeps hard pixel edges at every quality setting.
        cairo_filter_t f = pic->smoothing() ? filterFor(state.quality) : CAIRO_FILTER_NEAREST;
        if (!maskPass)
            if (auto exact = exactOf(node, *pic->data()->art(), m)) {
                paintTiles(cr, node, exact, Matrix{}, alpha, f, state);
                return;
            }
        if (inPieces(*pic->data()->art(), m)) {
            paintPieces(cr, *pic->data()->art(), m, alpha, f, state,
                        !maskPass && exactAtRest(node, m));
            return;
        }
        if (auto r = rasterOf(node, *pic->data()->art(), rasterScale(m), m)) {
            if (maskPass)
                paintRaster(cr, *r, m, alpha, f);
            else
                paintTiles(cr, node, r, m, alpha, f, state);
        }
        return;
    }
    if (auto* text = dynamic_cast<TextField*>(&node)) {
        // Text takes no raster from the records; it is painted directly under m, in a mask pass as
        // well.
        paintText(cr, *text, m, alpha, state.quality);
        return;
    }
}

}  // namespace rt
