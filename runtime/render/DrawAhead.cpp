#include "render/DrawAhead.h"

#include <algorithm>
#include <cmath>

#include "display/Container.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "render/Renderer.h"

namespace rt {

namespace {

const ArtSource* artOf(const DisplayObject& node) {
    if (auto* shape = dynamic_cast<const Shape*>(&node)) return shape->art().get();
    if (auto* pic = dynamic_cast<const Picture*>(&node))
        return pic->data() ? pic->data()->art().get() : nullptr;
    return nullptr;
}

}  // namespace

void DrawAhead::want(std::vector<std::weak_ptr<DisplayObject>> roots) {
    std::reverse(roots.begin(), roots.end());
    roots_ = std::move(roots);
    walk_.clear();
    spent_ = 0;
}

bool DrawAhead::step(const Renderer& renderer, const Stage& stage, const Room& room) {
    if (walk_.empty()) {
        if (roots_.empty()) return false;
        // The tree itself is usually hidden (a view not shown yet); what it hides is not.
        auto root = roots_.back().lock();
        roots_.pop_back();
        if (auto* c = dynamic_cast<Container*>(root.get())) {
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
                walk_.push_back(*it);
        } else if (root) {
            walk_.push_back(root);
        }
        return pending();
    }
    auto node = walk_.back().lock();
    walk_.pop_back();
    // What a frame would not draw (hidden, transparent, a mask) is not drawn ahead either.
    if (!node || !node->visible() || node->alpha() <= 0 || node->isMask()) return pending();
    if (auto* c = dynamic_cast<Container*>(node.get())) {
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
            walk_.push_back(*it);
        return pending();
    }
    const ArtSource* art = artOf(*node);
    if (!art) return pending();
    double scale = renderer.cachedScaleOf(*node, *art, stage);
    if (!(scale > 0)) return pending();
    Rect b = art->bounds();
    double bytes = std::ceil(b.width * scale + 1) * std::ceil(b.height * scale + 1) * 4;
    if (!std::isfinite(bytes) || !room(spent_ + static_cast<std::size_t>(bytes))) return pending();
    spent_ += art->raster(scale)->bytes();
    ++fetched_;
    return pending();
}

}  // namespace rt
