// The frame diffing: what the display tree looks like this frame, against what was drawn.
#include <cstring>

#include "display/Container.h"
#include "render/Renderer.h"
#include "render/RendererParts.h"

namespace rt {

namespace {

// Order counts: mixing x then y gives another value than y then x, so a chained signature also
// changes when the same parts come in a new order.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}
std::uint64_t mixDouble(std::uint64_t h, double d) {
    // The bit pattern is hashed, not the number, so 0.0 and -0.0 differ: at worst a needless
    // redraw, not a missed one.
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return mix(h, bits);
}

// Sum of the revisions in a subtree: a mask changes when any part of it does.
std::uint64_t deepRevision(const DisplayObject& node) {
    std::uint64_t r = node.revision();
    // Children are mixed in list order, so restacking them inside a mask changes the result even
    // if no revision did.
    if (auto* c = dynamic_cast<const Container*>(&node))
        for (auto& k : c->children()) r = mix(r, deepRevision(*k));
    return r;
}

PixelRect united(const PixelRect& p, const PixelRect& q) {
    int l = std::min(p.x, q.x), t = std::min(p.y, q.y);
    int r = std::max(p.x + p.width, q.x + q.width), b = std::max(p.y + p.height, q.y + q.height);
    return {l, t, r - l, b - t};
}

}  // namespace

// Walks the tree depth first, passing matrix, alpha, mask signature and clip down, and appends one
// entry per leaf that can show. An entry's index is thus its drawing order, which diff() and
// findCovered() rely on. A leaf skipped here gets no entry, so diff() drops its record and redraws
// where it was.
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
        // Taken from the mask's own place in the tree, since it need not share this node's parent.
        Matrix mm = stageMatrix_ * mask->concatenatedMatrix();
        c = c.intersected(mm.apply(mask->localBounds()));
        // Swapping, editing or moving the mask changes the signature of every leaf under it.
        // Without a mask it stays 0, which the occlusion tests for.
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

// Compares each entry with its object's record and updates the record in the same pass. Needs
// frameNo_ to differ from the last call's, or vanished objects would pass for seen.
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
                // Moved in tick 7, an object still counts as moving if drawn again in tick 7;
                // unmoved in tick 8, it is at rest.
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
            // Holds last frame's orders, so it must be read before r.order is overwritten below.
            // If A, B, C (0, 1, 2) become C, A, B, then A and B fall below 2 and are redrawn; C
            // need not be.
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
        // Starts over after each merge, as the grown box may touch pieces that were apart before.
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

}  // namespace rt
