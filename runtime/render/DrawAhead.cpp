#include "render/DrawAhead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "display/Container.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "render/Renderer.h"
#include "thread/WorkerThread.h"

namespace rt {

namespace {

std::shared_ptr<const ArtSource> artOf(const DisplayObject& node) {
    if (auto* shape = dynamic_cast<const Shape*>(&node)) return shape->art();
    if (auto* pic = dynamic_cast<const Picture*>(&node))
        return pic->data() ? pic->data()->art() : nullptr;
    return nullptr;
}

}  // namespace

DrawAhead::DrawAhead() = default;

DrawAhead::~DrawAhead() {
    thread_.reset();  // the job under way is done before it goes
}

void DrawAhead::want(std::vector<std::weak_ptr<DisplayObject>> roots) {
    std::reverse(roots.begin(), roots.end());
    wanted_ = roots;
    roots_ = std::move(roots);
    walk_.clear();
    spent_ = 0;
    renewing_ = false;
    jobWanted_ = false;
}

void DrawAhead::renew() {
    std::erase_if(wanted_, [](const auto& root) { return root.expired(); });
    if (pending() || wanted_.empty()) return;
    roots_ = wanted_;
    spent_ = 0;
    renewing_ = true;
}

bool DrawAhead::drawInBackground(std::function<void()> wake) {
    if (thread_) return true;
    try {
        thread_ = std::make_unique<WorkerThread>(std::move(wake));
    } catch (const std::system_error&) {
        return false;  // drawn here, as without the thread
    }
    return true;
}

bool DrawAhead::drawing() const {
    return job_ && thread_ && thread_->busy();
}

void DrawAhead::waitForDrawing() const {
    if (thread_) thread_->wait();
}

void DrawAhead::finishJob() {
    auto art = std::move(jobArt_);  // outlives the job
    auto job = std::move(job_);
    // Only this holds the art: nothing would ever ask the cache for the raster.
    if (jobWanted_ && art.use_count() > 1) {
        job->install();
        // Counted as kept, not as drawn: packed, it may keep far fewer.
        spent_ = spent_ - std::min(spent_, job->bytes()) + job->keptBytes();
    }
}

bool DrawAhead::step(const Renderer& renderer, const Stage& stage, const Room& room) {
    if (job_) {
        if (drawing()) return true;
        finishJob();
        return pending();
    }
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
    auto art = artOf(*node);
    if (!art) return pending();
    double scale = renderer.cachedScaleOf(*node, *art, stage);
    if (!(scale > 0)) return pending();
    // There already: it needs no room, and stays fresh where it is kept.
    if (std::size_t kept = art->keptBytes(scale)) {
        spent_ += kept;
        ++fetched_;
        return pending();
    }
    // What went since is not drawn again: what a frame draws anew would push it out again.
    if (renewing_) return pending();
    std::size_t bytes = art->aheadBytes(scale);
    if (bytes > SIZE_MAX - spent_ || !room(spent_ + bytes)) return pending();
    ++fetched_;
    auto job = art->rasterAhead(scale);
    if (!job) {
        // There now: drawn here or found (art that keeps no count of its own is fetched).
        std::size_t kept = art->keptBytes(scale);
        spent_ += kept ? kept : art->raster(scale)->bytes();
        return pending();
    }
    if (!thread_) {
        job->draw();
        job->install();
        spent_ += job->keptBytes();
        return pending();
    }
    spent_ += job->bytes();
    RasterJob* drawn = job.get();
    job_ = std::move(job);
    jobArt_ = std::move(art);
    jobWanted_ = true;
    if (!thread_->start([drawn] { drawn->draw(); })) finishJob();  // cannot be: one at a time
    return pending();
}

}  // namespace rt
