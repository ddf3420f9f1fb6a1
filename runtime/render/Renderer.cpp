#include "render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "render/TextPainter.h"
#include "render/TileMap.h"
#include "system/BandPool.h"
#include "system/PngStream.h"

namespace rt {

// The blocks of the target that a raster reaches under a turn or a free scale.
struct Renderer::Reach {
    std::uint64_t frame = 0;  // found in this frame
    const Raster* raster = nullptr;
    Matrix place;                    // of the raster's pixels on the device
    PixelRect blocks;                // the blocks of the target looked at (in blocks)
    std::vector<std::uint8_t> need;  // per block of `blocks`, row by row: reached
};

struct Renderer::Record {
    std::weak_ptr<const EventDispatcher> object;
    std::uint64_t revision = 0;
    Matrix matrix;
    double alpha = 1;
    std::uint64_t clipSig = 0;
    PixelRect bounds;
    std::size_t order = 0;
    std::uint64_t seen = 0;
    // The raster last drawn for the object, so that art sources without a cache of their
    // own are not rasterised every frame.
    const ArtSource* art = nullptr;
    double rasterScale = 0;
    double phaseX = 0, phaseY = 0;  // of the raster kept
    std::shared_ptr<const Raster> raster;
    // Moved since the frame before: drawn snapped to whole pixels until it rests, which is
    // when a display tick after the one it last moved in leaves it where it was.
    bool moving = false;
    std::uint64_t movedTick = 0;
    // Rotated or freely scaled art at rest, drawn afresh under its matrix (device pixels).
    const ArtSource* exactArt = nullptr;
    Matrix exactMatrix;
    std::shared_ptr<const Raster> exact;
    Reach reach;
};

// What one drawn object looks like in a frame.
struct Renderer::Entry {
    const DisplayObject* object;
    std::uint64_t revision;
    Matrix matrix;
    double alpha;
    std::uint64_t clipSig;
    PixelRect bounds;
};

struct Renderer::Frame {
    std::vector<Entry> entries;
};

struct Renderer::DrawState {
    Quality quality;
    Rect extents;
};

namespace {

bool sameMatrix(const Matrix& p, const Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}
std::uint64_t mixDouble(std::uint64_t h, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return mix(h, bits);
}

// Sum of the revisions in a subtree: a mask changes when any part of it does.
std::uint64_t deepRevision(const DisplayObject& node) {
    std::uint64_t r = node.revision();
    if (auto* c = dynamic_cast<const Container*>(&node))
        for (auto& k : c->children()) r = mix(r, deepRevision(*k));
    return r;
}

double axisScale(const Matrix& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// Whether an object under this matrix can be drawn: past a hundred million device pixels a
// unit (or with no finite matrix at all) nothing of its art could be told apart, and cairo's
// and the rasters' arithmetic would overflow.
bool drawable(const Matrix& m) {
    constexpr double kMaxMagnification = 1e8;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return axisScale(m) <= kMaxMagnification;
}

// Whether the raster holds every pixel of `need` (local units).
bool covers(const Raster& r, const Rect& need) {
    if (need.empty()) return true;
    double eps = 1e-9 * std::max(1.0, std::abs(need.x) + std::abs(need.y) + need.width);
    Rect a = r.area();
    return a.x <= need.x + eps && a.y <= need.y + eps && a.right() >= need.right() - eps &&
           a.bottom() >= need.bottom() - eps;
}

// Raster scales come in steps of 2^(1/4) relative to the stage scale, so that objects
// that scale a little (tweens) keep reusing cached rasters; unscaled art is exact.
double quantiseScale(double relative) {
    if (relative <= 0 || !std::isfinite(relative)) return 1;
    double k = std::ceil(4 * std::log2(relative) - 1e-6);
    return std::exp2(k / 4);
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

PixelRect united(const PixelRect& p, const PixelRect& q) {
    int l = std::min(p.x, q.x), t = std::min(p.y, q.y);
    int r = std::max(p.x + p.width, q.x + q.width), b = std::max(p.y + p.height, q.y + q.height);
    return {l, t, r - l, b - t};
}
bool touches(const PixelRect& p, const PixelRect& q) {
    return p.x <= q.x + q.width && q.x <= p.x + p.width && p.y <= q.y + q.height &&
           q.y <= p.y + p.height;
}
PixelRect clipped(const PixelRect& p, const PixelRect& to) {
    int l = std::max(p.x, to.x), t = std::max(p.y, to.y);
    int r = std::min(p.x + p.width, to.x + to.width),
        b = std::min(p.y + p.height, to.y + to.height);
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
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

cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Where raster pixels land on the device for an object with matrix `m`.
Matrix rasterPlacement(const Raster& r, const Matrix& m) {
    return m * Matrix{1 / r.scale, 0, 0, 1 / r.scale, r.originX, r.originY};
}

// A pure translation is a pixel copy: snapped to the grid it is crisp and cheap.
bool snapToPixels(Matrix& place) {
    constexpr double eps = 1e-6;
    if (std::abs(place.a - 1) < eps && std::abs(place.d - 1) < eps && std::abs(place.b) < eps &&
        std::abs(place.c) < eps) {
        place = {1, 0, 0, 1, std::round(place.tx), std::round(place.ty)};
        return true;
    }
    return false;
}

// The fraction of a device pixel by which a raster of this scale lands off the pixel grid
// under `m`, when `m` only translates it; whether there is one.
bool restingPhase(const Matrix& m, double scale, double* phaseX = nullptr,
                  double* phaseY = nullptr) {
    constexpr double eps = 1e-9;
    if (!(std::abs(m.a - scale) < eps * scale && std::abs(m.d - scale) < eps * scale &&
          std::abs(m.b) < eps && std::abs(m.c) < eps))
        return false;
    auto phase = [](double t) {
        double f = t - std::floor(t);
        return f < 1e-6 || f > 1 - 1e-6 ? 0.0 : f;
    };
    double px = phase(m.tx), py = phase(m.ty);
    if (phaseX) *phaseX = px;
    if (phaseY) *phaseY = py;
    return px != 0 || py != 0;
}

// Paints a raster so that its pixels land where the object's matrix `m` puts them. With
// `replace`, the pixels are copied rather than composed (for opaque art with nothing below).
void paintRaster(cairo_t* cr, const Raster& r, const Matrix& m, double alpha, cairo_filter_t filter,
                 bool replace = false) {
    if (r.width <= 0 || r.height <= 0 || r.pixels.empty()) return;
    // cairo only reads a source surface; the pixels stay owned by the raster.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(r.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, r.width, r.height, r.stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    Matrix place = rasterPlacement(r, m);
    bool snapped = snapToPixels(place);
    if (snapped) filter = CAIRO_FILTER_NEAREST;
    cairo_save(cr);
    cairo_matrix_t cm = toCairo(place);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    if (replace) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Transformed art samples its edge pixels padded (pixman's quicker bilinear path); the
    // filled rectangle still bounds it.
    if (!snapped) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    if (alpha < 1) {
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

const ArtSource* artOf(const DisplayObject* o) {
    if (auto* shape = dynamic_cast<const Shape*>(o)) return shape->art().get();
    if (auto* pic = dynamic_cast<const Picture*>(o))
        return pic->data() ? pic->data()->art().get() : nullptr;
    return nullptr;
}

// Rectangles of a row of blocks, one per run of blocks that `want` takes, clipped to `limit`.
template <class Want>
void addRuns(cairo_t* cr, int row, int columnFrom, int columnTo, const PixelRect& limit,
             Want want) {
    constexpr int T = TileMap::kSide;
    for (int c = columnFrom; c < columnTo;) {
        if (!want(c)) {
            ++c;
            continue;
        }
        int start = c;
        while (c < columnTo && want(c)) ++c;
        PixelRect run = clipped({start * T, row * T, (c - start) * T, T}, limit);
        if (!run.empty()) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
    }
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::reset() {
    valid_ = false;
    records_.clear();
}

void Renderer::placeSprite(const std::shared_ptr<const DisplayObject>& sprite, Point at) {
    auto now = sprite_.lock();
    if (now == sprite && spriteAt_.x == at.x && spriteAt_.y == at.y) return;
    sprite_ = sprite;
    spriteAt_ = at;
    spriteMoved_ = true;
}

void Renderer::clearSprite() {
    if (sprite_.expired()) return;
    sprite_.reset();
    spriteMoved_ = true;
}

Matrix Renderer::placed(const DisplayObject& node, const Matrix& m) const {
    if (&node != spriteNode_) return m;
    Point at = stageMatrix_.apply(spriteAt_);
    Matrix moved = m;
    moved.tx = at.x;
    moved.ty = at.y;
    return moved;
}

void Renderer::collect(const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
                       double alpha, std::uint64_t clipSig, const Rect& clip, Frame& frame) {
    if (!node->visible() || node->isMask()) return;
    double a = alpha * node->alpha();
    if (a <= 0) return;
    Matrix m = placed(*node, parent * node->localMatrix());
    if (!drawable(m)) return;
    Rect c = clip;
    std::uint64_t sig = clipSig;
    if (auto mask = node->mask()) {
        Matrix mm = stageMatrix_ * mask->concatenatedMatrix();
        c = c.intersected(mm.apply(mask->localBounds()));
        sig = mix(sig, reinterpret_cast<std::uintptr_t>(mask.get()));
        sig = mix(sig, deepRevision(*mask));
        for (double v : {mm.a, mm.b, mm.c, mm.d, mm.tx, mm.ty}) sig = mixDouble(sig, v);
        if (c.empty()) return;
    }
    if (auto* container = dynamic_cast<Container*>(node.get())) {
        for (auto& k : container->children()) collect(k, m, a, sig, c, frame);
        return;
    }
    Rect b = m.apply(node->localBounds()).intersected(c);
    if (b.empty()) return;
    PixelRect pb = pixelBounds(b);
    // One pixel of margin for filtering and antialiasing at the edges.
    pb = {pb.x - 1, pb.y - 1, pb.width + 2, pb.height + 2};
    frame.entries.push_back({node.get(), node->revision(), m, a, sig, pb});
}

std::vector<PixelRect> Renderer::diff(const Frame& frame, const PixelRect& viewport) {
    std::vector<PixelRect> dirty;
    auto add = [&](const PixelRect& r) {
        PixelRect c = clipped(r, viewport);
        if (!c.empty()) dirty.push_back(c);
    };
    std::size_t maxOrder = 0;
    bool any = false;
    for (std::size_t i = 0; i < frame.entries.size(); ++i) {
        const auto& e = frame.entries[i];
        auto [it, fresh] = records_.try_emplace(e.object);
        Record& r = it->second;
        bool sameObject = !fresh && !r.object.expired();
        if (!sameObject) {
            if (!fresh) add(r.bounds);  // an old object lived at this address
            add(e.bounds);
        } else {
            bool moved = !sameMatrix(r.matrix, e.matrix);
            bool changed =
                r.revision != e.revision || moved || r.alpha != e.alpha || r.clipSig != e.clipSig;
            if (moved) {
                r.moving = true;
                r.movedTick = tick_;
            } else if (r.moving && r.movedTick != tick_) {
                // Come to rest: drawn again at its exact offset, or under its exact matrix.
                r.moving = false;
                if (restingPhase(e.matrix, rasterScale(e.matrix)) || resampled(e.matrix))
                    changed = true;
            }
            if (r.moving) settling_ = true;
            // Restacked against an earlier object: redraw where they may overlap.
            bool restacked = any && r.order < maxOrder;
            if (changed || restacked) {
                add(r.bounds);
                add(e.bounds);
            }
            maxOrder = std::max(maxOrder, r.order);
            any = true;
        }
        if (!sameObject) {
            r.moving = false;
            r.object = e.object->weak_from_this();
            r.art = nullptr;
            r.raster.reset();
            r.exactArt = nullptr;
            r.exact.reset();
        }
        r.revision = e.revision;
        r.matrix = e.matrix;
        r.alpha = e.alpha;
        r.clipSig = e.clipSig;
        r.bounds = e.bounds;
        r.order = i;
        r.seen = frameNo_;
    }
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.seen != frameNo_) {
            add(it->second.bounds);
            it = records_.erase(it);
        } else {
            ++it;
        }
    }
    // Merge what touches; too many pieces become their bounding box.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty.size(); ++j)
                if (touches(dirty[i], dirty[j])) {
                    dirty[i] = united(dirty[i], dirty[j]);
                    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    if (dirty.size() > 16) {
        PixelRect all = dirty[0];
        for (auto& d : dirty) all = united(all, d);
        dirty = {all};
    }
    return dirty;
}

std::vector<PixelRect> Renderer::render(Stage& stage, cairo_surface_t* target) {
    drawn_ = 0;
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    bool full = !valid_ || w != width_ || h != height_ || stage.scaleMode() != mode_ ||
                stage.quality() != quality_ || stage.stageWidth() != stageW_ ||
                stage.stageHeight() != stageH_;
    // After a frame that moved something, a pass at the next tick draws what came to rest
    // exactly.
    bool ticked = stage.tickCount() != tick_;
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
    if (stageScale_ <= 0) stageScale_ = 1;
    PixelRect viewport = stageViewport(stage, w, h);
    viewport_ = {static_cast<double>(viewport.x), static_cast<double>(viewport.y),
                 static_cast<double>(viewport.width), static_cast<double>(viewport.height)};

    ++frameNo_;
    // Looked up once a frame, not at every node of every walk (each band walks the tree).
    auto sprite = sprite_.lock();
    spriteNode_ = sprite.get();
    if (!frame_) frame_ = std::make_unique<Frame>();
    Frame& frame = *frame_;
    frame.entries.clear();
    auto root = std::static_pointer_cast<Stage>(stage.shared_from_this());
    Rect vp{static_cast<double>(viewport.x), static_cast<double>(viewport.y),
            static_cast<double>(viewport.width), static_cast<double>(viewport.height)};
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
        cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
    cairo_clip(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Rect extents{x1, y1, x2 - x1, y2 - y1};
    frameArea_ = clipped(pixelBounds(extents), {0, 0, w, h});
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
        for (int row = box.y / T; row < (box.y + box.height + T - 1) / T; ++row)
            addRuns(cr, row, box.x / T, (box.x + box.width + T - 1) / T, box, [&](int c) {
                return covered_[static_cast<std::size_t>(row * coverColumns_ + c)] < 0;
            });
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ((background_ >> 16) & 0xff) / 255.0,
                              ((background_ >> 8) & 0xff) / 255.0, (background_ & 0xff) / 255.0,
                              (background_ >> 24) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_reset_clip(cr);
        for (auto& d : dirty) cairo_rectangle(cr, d.x, d.y, d.width, d.height);
        cairo_clip(cr);
        cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
        cairo_clip(cr);
    }
    DrawState state{stage.quality(), extents};
    Matrix base = stageMatrix_;
    if (!drawBands(stage, target, dirty, viewport, state))
        for (auto& k : stage.children()) draw(cr, k, base, state.extents, false, state);
    cover_ = nullptr;
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return dirty;
}

void Renderer::draw(cairo_t* cr, const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
                    const Rect& extents, bool maskPass, const DrawState& state, double inherited) {
    if (!node->visible() || (!maskPass && node->isMask())) return;
    double a = maskPass ? 1.0 : inherited * node->alpha();
    if (a <= 0) return;
    Matrix m = placed(*node, parent * node->localMatrix());
    if (!drawable(m)) return;
    std::shared_ptr<DisplayObject> mask = maskPass ? nullptr : node->mask();
    auto* container = dynamic_cast<Container*>(node.get());
    if (container && container->children().empty()) return;
    if (!container) {
        Rect b = m.apply(node->localBounds());
        if (b.intersected(extents).empty()) return;
    }
    if (mask) {
        Rect mb = (stageMatrix_ * mask->concatenatedMatrix()).apply(mask->localBounds());
        if (mb.intersected(extents).empty()) return;
        cairo_push_group(cr);
    }
    if (container) {
        // Group alpha only matters where children overlap: with one child drawn, the alpha
        // passes down to it instead of costing a composed group.
        int drawable = 0;
        for (auto& k : container->children())
            if (k->visible() && !k->isMask() && k->alpha() > 0 && ++drawable > 1) break;
        bool group = a < 1 && drawable > 1;
        if (group) {
            cairo_save(cr);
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
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        Matrix mm = stageMatrix_ * mask->concatenatedMatrix();
        // The mask draws as its shape, whatever its own visibility and alpha.
        if (auto* mc = dynamic_cast<Container*>(mask.get())) {
            for (auto& k : mc->children()) draw(cr, k, mm, extents, true, state);
        } else {
            drawLeaf(cr, *mask, mm, 1, true, state);
        }
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
        cairo_pattern_destroy(content);
    }
}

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
    // A few bands a thread, in whole rows of blocks, so that an uneven frame still shares out.
    int threads = pool_->workers() + 1;
    int bandRows = std::max(T, (box.height / (3 * threads) + T - 1) / T * T);
    int count = (box.height + bandRows - 1) / bandRows;
    unsigned char* data = cairo_image_surface_get_data(target);
    cairo_format_t format = cairo_image_surface_get_format(target);
    int stride = cairo_image_surface_get_stride(target);
    frozen_ = true;
    pool_->run(count, [&](int i) {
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
    });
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

double Renderer::rasterScale(const Matrix& m) const {
    return stageScale_ * quantiseScale(axisScale(m) / stageScale_);
}

// Whether a cached raster lands under `m` only by resampling (rotated, or at a scale between
// the cached steps), rather than as a copy of its pixels.
bool Renderer::resampled(const Matrix& m) const {
    double s = rasterScale(m);
    constexpr double eps = 1e-9;
    return !(std::abs(m.a - s) < eps * s && std::abs(m.d - s) < eps * s && std::abs(m.b) < eps &&
             std::abs(m.c) < eps);
}

std::shared_ptr<const Raster> Renderer::exactOf(const DisplayObject& node, const ArtSource& art,
                                                const Matrix& m) {
    if (!resampled(m)) return nullptr;
    auto it = records_.find(&node);
    // In motion it is resampled from the cached raster; at rest drawn crisp.
    if (it == records_.end() || it->second.moving) return nullptr;
    Record& r = it->second;
    if (r.exact && r.exactArt == &art && sameMatrix(r.exactMatrix, m)) return r.exact;
    if (frozen_) return nullptr;  // found beforehand: there is none
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    r.exact = art.rasterTransformed(m, area);
    r.exactArt = &art;
    r.exactMatrix = m;
    // The raster it was resampled from is not needed while it rests (the cache may keep it).
    if (r.exact) r.raster.reset();
    return r.exact;
}

bool Renderer::coversOpaquely(const Entry& e, const Rect& extents) {
    if (e.alpha != 1 || e.clipSig != 0 || resampled(e.matrix)) return false;
    const ArtSource* art = nullptr;
    if (auto* shape = dynamic_cast<const Shape*>(e.object))
        art = shape->art().get();
    else if (auto* pic = dynamic_cast<const Picture*>(e.object))
        art = pic->data() ? pic->data()->art().get() : nullptr;
    if (!art || inPieces(*art, e.matrix)) return false;
    auto r = rasterOf(*e.object, *art, rasterScale(e.matrix), e.matrix);
    if (!r || r->width <= 0) return false;
    Matrix place = rasterPlacement(*r, e.matrix);
    if (!snapToPixels(place)) return false;
    Rect covered{place.tx, place.ty, static_cast<double>(r->width), static_cast<double>(r->height)};
    if (covered.intersected(extents) != extents) return false;
    return tilesOf(r).opaque();
}

const TileMap& Renderer::tilesOf(const std::shared_ptr<const Raster>& r) {
    // Measured once per raster (full redraws forget the records, not this).
    auto it = tiles_.find(r.get());
    // Bands find every map measured beforehand.
    if (frozen_ || (it != tiles_.end() && it->second.first.lock() == r)) return *it->second.second;
    if (tiles_.size() > 256)
        std::erase_if(tiles_, [](const auto& kv) { return kv.second.first.expired(); });
    // Large rasters are measured on the band threads too (never from a band: bands are frozen).
    TileMap::Runner run;
    if (static_cast<long>(r->width) * r->height >= TileMap::kSharedPixels)
        if (BandPool* pool = bandPool())
            run = [pool](int count, const std::function<void(int)>& job) { pool->run(count, job); };
    auto map = std::make_shared<const TileMap>(*r, run);
    tiles_[r.get()] = {r, map};
    return *map;
}

void Renderer::findCovered(const Frame& frame, const PixelRect& box) {
    constexpr int T = TileMap::kSide;
    coverColumns_ = (width_ + T - 1) / T;
    coverRows_ = (height_ + T - 1) / T;
    covered_.assign(static_cast<std::size_t>(coverColumns_ * coverRows_), -1);
    hidden_.assign(frame.entries.size(), 0);
    if (!tiled_) return;
    int c0 = std::max(0, box.x / T), r0 = std::max(0, box.y / T);
    int c1 = std::min(coverColumns_, (box.x + box.width + T - 1) / T);
    int r1 = std::min(coverRows_, (box.y + box.height + T - 1) / T);
    PixelRect inBox = clipped(box, {0, 0, width_, height_});
    // From the top down: a block is taken by the first opaque art found over it.
    for (std::size_t i = frame.entries.size(); i-- > 0;) {
        const Entry& e = frame.entries[i];
        // Art whose every block here is taken by opaque art above is not drawn, nor rasterised;
        // hidden on the whole stage, its rasters are let go (the margin holds its raster's
        // rounding out to whole pixels).
        PixelRect reach{e.bounds.x - 2, e.bounds.y - 2, e.bounds.width + 4, e.bounds.height + 4};
        PixelRect here = clipped(reach, inBox);
        if (!here.empty()) {
            bool all = true;
            for (int row = here.y / T; all && row <= (here.y + here.height - 1) / T; ++row)
                for (int c = here.x / T; c <= (here.x + here.width - 1) / T; ++c)
                    if (covered_[static_cast<std::size_t>(row * coverColumns_ + c)] < 0) {
                        all = false;
                        break;
                    }
            if (all) {
                hidden_[i] = 1;
                if (here == clipped(reach, {0, 0, width_, height_}))
                    if (auto it = records_.find(e.object); it != records_.end()) {
                        it->second.art = nullptr;
                        it->second.raster.reset();
                        it->second.exactArt = nullptr;
                        it->second.exact.reset();
                    }
                continue;
            }
        }
        // Resampled art lands off the pixel grid: it covers no block whole.
        if (e.alpha != 1 || e.clipSig != 0 || !touches(e.bounds, box) || resampled(e.matrix))
            continue;
        // Not keeping rasters, art at a sub-pixel offset would need its own raster held until
        // it is drawn: it is drawn whole instead (the same pixels, composed).
        if (!keep_ && restingPhase(e.matrix, rasterScale(e.matrix))) continue;
        const ArtSource* art = artOf(e.object);
        if (!art || inPieces(*art, e.matrix)) continue;
        auto r = rasterOf(*e.object, *art, rasterScale(e.matrix), e.matrix);
        if (!r || r->width <= 0) continue;
        Matrix place = rasterPlacement(*r, e.matrix);
        if (!snapToPixels(place)) continue;
        const TileMap& map = tilesOf(r);
        if (map.opaqueColumn1() == 0) continue;  // no opaque block: it covers nothing
        int ox = static_cast<int>(place.tx), oy = static_cast<int>(place.ty);
        // Only the blocks of the target that touch the raster's opaque blocks can be taken.
        int px0 = ox + map.opaqueColumn0() * T,
            px1 = ox + std::min(map.opaqueColumn1() * T, r->width);
        int py0 = oy + map.opaqueRow0() * T, py1 = oy + std::min(map.opaqueRow1() * T, r->height);
        int ec0 = std::max(c0, floorDiv(px0, T)), ec1 = std::min(c1, floorDiv(px1 - 1, T) + 1);
        int er0 = std::max(r0, floorDiv(py0, T)), er1 = std::min(r1, floorDiv(py1 - 1, T) + 1);
        for (int row = er0; row < er1; ++row)
            for (int c = ec0; c < ec1; ++c) {
                int& taken = covered_[static_cast<std::size_t>(row * coverColumns_ + c)];
                if (taken >= 0) continue;
                int x1 = std::min((c + 1) * T, width_), y1 = std::min((row + 1) * T, height_);
                if (map.over(c * T - ox, row * T - oy, x1 - ox, y1 - oy) == TileMap::Opaque)
                    taken = static_cast<int>(i);
            }
    }
}

void Renderer::findReach(Reach& out, const Raster& r, const TileMap& map,
                         const Matrix& place) const {
    constexpr int T = TileMap::kSide;
    out.frame = frameNo_;
    out.raster = &r;
    out.place = place;
    out.blocks = {};
    Rect device =
        place.apply(Rect{0, 0, static_cast<double>(r.width), static_cast<double>(r.height)});
    PixelRect reach = pixelBounds(device);
    reach = clipped({reach.x - 1, reach.y - 1, reach.width + 2, reach.height + 2}, frameArea_);
    if (reach.empty()) {
        out.need.clear();
        return;
    }
    int c0 = reach.x / T, r0 = reach.y / T;
    int c1 = (reach.x + reach.width + T - 1) / T, r1 = (reach.y + reach.height + T - 1) / T;
    int columns = c1 - c0, rows = r1 - r0;
    out.blocks = {c0, r0, columns, rows};
    out.need.assign(static_cast<std::size_t>(columns * rows), 0);
    for (int tr = 0; tr < map.rows(); ++tr)
        for (int tc = 0; tc < map.columns(); ++tc) {
            if (map.at(tc, tr) == TileMap::Empty) continue;
            Rect block{static_cast<double>(tc * T), static_cast<double>(tr * T), T, T};
            PixelRect b = pixelBounds(place.apply(block));
            b = clipped({b.x - 1, b.y - 1, b.width + 2, b.height + 2}, reach);
            if (b.empty()) continue;
            for (int row = b.y / T; row <= (b.y + b.height - 1) / T; ++row)
                for (int c = b.x / T; c <= (b.x + b.width - 1) / T; ++c)
                    out.need[static_cast<std::size_t>((row - r0) * columns + (c - c0))] = 1;
        }
}

void Renderer::paintTiles(cairo_t* cr, DisplayObject& node, const std::shared_ptr<const Raster>& r,
                          const Matrix& m, double alpha, int filter, const DrawState& state) {
    constexpr int T = TileMap::kSide;
    auto f = static_cast<cairo_filter_t>(filter);
    auto rec = records_.find(&node);
    if (!tiled_ || rec == records_.end() || r->width <= 0) {
        paintRaster(cr, *r, m, alpha, f, &node == cover_);
        return;
    }
    int order = static_cast<int>(rec->second.order);
    const TileMap& map = tilesOf(r);
    Matrix place = rasterPlacement(*r, m);
    bool snapped = snapToPixels(place);
    PixelRect target{0, 0, width_, height_};
    PixelRect area = clipped(pixelBounds(state.extents), target);
    Rect device =
        place.apply(Rect{0, 0, static_cast<double>(r->width), static_cast<double>(r->height)});
    PixelRect reach = pixelBounds(device);
    reach = clipped({reach.x - 1, reach.y - 1, reach.width + 2, reach.height + 2}, area);
    if (reach.empty()) return;
    int c0 = reach.x / T, r0 = reach.y / T;
    int c1 = (reach.x + reach.width + T - 1) / T, r1 = (reach.y + reach.height + T - 1) / T;
    auto hidden = [&](int row, int c) {
        return covered_[static_cast<std::size_t>(row * coverColumns_ + c)] > order;
    };
    if (snapped) {
        int ox = static_cast<int>(place.tx), oy = static_cast<int>(place.ty);
        auto kind = [&](int row, int c) {
            if (hidden(row, c)) return TileMap::Empty;
            return map.over(c * T - ox, row * T - oy, (c + 1) * T - ox, (row + 1) * T - oy);
        };
        // Opaque blocks are copied; the others composed over what is below.
        for (bool opaquePass : {true, false}) {
            cairo_save(cr);
            cairo_new_path(cr);
            for (int row = r0; row < r1; ++row)
                addRuns(cr, row, c0, c1, reach, [&](int c) {
                    TileMap::Kind k = kind(row, c);
                    return opaquePass ? k == TileMap::Opaque : k == TileMap::Mixed;
                });
            double x1, y1, x2, y2;
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            if (x2 > x1 && y2 > y1) {
                cairo_clip(cr);
                paintRaster(cr, *r, m, alpha, f, &node == cover_ || (opaquePass && alpha >= 1));
            } else {
                cairo_new_path(cr);
            }
            cairo_restore(cr);
        }
        return;
    }
    // Transformed: the blocks of the target that the raster's inked blocks reach, found once a
    // frame over the whole redraw (each band takes its rows of it).
    Reach* found = &rec->second.reach;
    Reach own;
    if (found->frame != frameNo_ || found->raster != r.get() || !sameMatrix(found->place, place)) {
        // Bands find it made beforehand; were one missing, it is made apart, writing nothing
        // that the bands share.
        if (frozen_) found = &own;
        findReach(*found, *r, map, place);
    }
    const PixelRect& blocks = found->blocks;
    auto needs = [&](int row, int c) {
        if (row < blocks.y || c < blocks.x || row >= blocks.y + blocks.height ||
            c >= blocks.x + blocks.width)
            return false;
        return found->need[static_cast<std::size_t>((row - blocks.y) * blocks.width +
                                                    (c - blocks.x))] != 0;
    };
    cairo_save(cr);
    cairo_new_path(cr);
    for (int row = r0; row < r1; ++row)
        addRuns(cr, row, c0, c1, reach, [&](int c) { return needs(row, c) && !hidden(row, c); });
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 > x1 && y2 > y1) {
        cairo_clip(cr);
        paintRaster(cr, *r, m, alpha, f, false);
    } else {
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

std::shared_ptr<const Raster> Renderer::rasterOf(const DisplayObject& node, const ArtSource& art,
                                                 double scale, const Matrix& m) {
    if (frozen_) {
        // Found beforehand for every object the bands draw.
        auto it = records_.find(&node);
        return it == records_.end() ? nullptr : it->second.raster;
    }
    // What of the art can show: the stage area, with a margin for filtering, in local units.
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    Rect visible = m.inverted().apply(area).intersected(art.bounds());
    auto it = records_.find(&node);
    if (it == records_.end()) return art.rasterPart(scale, visible);
    Record& r = it->second;
    // Unscaled, unrotated art at rest is drawn on the device's pixel grid where it lies.
    double px = 0, py = 0;
    if (!r.moving) restingPhase(m, scale, &px, &py);
    if (r.art != &art || r.rasterScale != scale || r.phaseX != px || r.phaseY != py || !r.raster ||
        !covers(*r.raster, visible)) {
        r.raster =
            px || py ? art.rasterAtPhase(scale, visible, px, py) : art.rasterPart(scale, visible);
        r.art = &art;
        r.rasterScale = scale;
        r.phaseX = px;
        r.phaseY = py;
    }
    return r.raster;
}

bool Renderer::exactAtRest(const DisplayObject& node, const Matrix& m) const {
    auto it = records_.find(&node);
    return resampled(m) && it != records_.end() && !it->second.moving;
}

bool Renderer::inPieces(const ArtSource& art, const Matrix& m) const {
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    Rect visible = m.inverted().apply(area).intersected(art.bounds());
    double scale = rasterScale(m);
    return !visible.empty() && fitScale(visible, scale) < scale;
}

void Renderer::paintPieces(cairo_t* cr, const ArtSource& art, const Matrix& m, double alpha,
                           int filter, const DrawState& state, bool exact) const {
    constexpr int kPiece = 2048;  // device pixels a side: well within the bound on a raster
    double scale = rasterScale(m);
    Rect shown = m.apply(art.bounds()).intersected(viewport_).intersected(state.extents);
    PixelRect all = pixelBounds(shown);
    Matrix back = m.inverted();
    for (int y = all.y; y < all.y + all.height; y += kPiece)
        for (int x = all.x; x < all.x + all.width; x += kPiece) {
            Rect piece{static_cast<double>(x), static_cast<double>(y),
                       static_cast<double>(std::min(kPiece, all.x + all.width - x)),
                       static_cast<double>(std::min(kPiece, all.y + all.height - y))};
            // A margin for filtering at the piece's edges; each piece paints its own pixels.
            Rect around{piece.x - 2, piece.y - 2, piece.width + 4, piece.height + 4};
            Matrix at = Matrix{};
            std::shared_ptr<const Raster> r = exact ? art.rasterTransformed(m, around) : nullptr;
            if (!r) {
                at = m;
                r = art.rasterPart(scale, back.apply(around).intersected(art.bounds()));
            }
            if (!r || r->width <= 0) continue;
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, piece.x, piece.y, piece.width, piece.height);
            cairo_clip(cr);
            paintRaster(cr, *r, at, alpha, static_cast<cairo_filter_t>(filter));
            cairo_restore(cr);
        }
}

void Renderer::drawLeaf(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha,
                        bool maskPass, const DrawState& state) {
    drawArt(cr, node, m, alpha, maskPass, state);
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
    if (!maskPass)
        if (auto it = records_.find(&node);
            it != records_.end() && it->second.order < hidden_.size() && hidden_[it->second.order])
            return;
    if (!frozen_) ++drawn_;
    if (auto* shape = dynamic_cast<Shape*>(&node)) {
        if (!shape->art()) return;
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
        paintText(cr, *text, m, alpha, state.quality);
        return;
    }
}

std::shared_ptr<Raster> captureStage(Stage& stage, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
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
    r->originX = -m.tx / m.a;
    r->originY = -m.ty / m.d;
    const unsigned char* data = cairo_image_surface_get_data(s);
    r->pixels.assign(data,
                     data + static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(height));
    cairo_surface_destroy(s);
    return r;
}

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

std::shared_ptr<PictureData> captureStagePicture(Stage& stage, int width, int height) {
    auto raster = captureStage(stage, width, height);
    if (!raster) return nullptr;
    Rect bounds{0, 0, stage.stageWidth(), stage.stageHeight()};
    return std::make_shared<PictureData>(bounds.width, bounds.height,
                                         std::make_shared<CapturedArt>(raster, bounds));
}

bool writePng(Stage& stage, int width, int height, int fd) {
    if (width <= 0 || height <= 0) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        Renderer renderer;
        renderer.setKeepingRasters(false);
        renderer.render(stage, s);
        ok = writePngTo(s, fd);
    }
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace rt
