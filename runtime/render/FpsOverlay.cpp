/*
 * Measures the display rate and shows it with the last reported frame time in a small label on the
 * stage. ENTER_FRAME events on the view drive tick(), which counts them over a window of scheduler
 * time and rewrites the label when the window ends. The stage and scheduler are held weakly, so
 * each use locks them first and does without when they are gone.
 */
#include "render/FpsOverlay.h"

#include <cstdio>

#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "time/Scheduler.h"

namespace rt {

namespace {
constexpr double kWindowMs = 500;  // how often the figures are refreshed
}

FpsOverlay::FpsOverlay(std::weak_ptr<Stage> stage, std::weak_ptr<Scheduler> scheduler)
    : stage_(std::move(stage)), scheduler_(std::move(scheduler)) {
    view_ = std::make_shared<Container>();
    view_->setName("fpsOverlay");
    view_->setMouseEnabled(false);
    view_->setMouseChildren(false);
    view_->addChild(
        std::make_shared<Shape>(std::make_shared<RectArt>(Rect{0, 0, 120, 18}, 0xb0000000)));
    label_ = std::make_shared<TextField>();
    label_->setMouseEnabled(false);
    TextFormat f;
    f.size = 11;
    f.color = 0xff80ff80;
    label_->setFormat(f);
    label_->setFieldSize(120, 18);
    view_->addChild(label_);
    view_->addEventListener(Event::ENTER_FRAME, [this](Event&) { tick(); });
}

FpsOverlay::~FpsOverlay() {
    if (auto p = view_->parent()) p->removeChild(*view_);
}

void FpsOverlay::setShown(bool shown) {
    auto stage = stage_.lock();
    if (shown && shown_) {
        // Shown again: it comes back to the top at once, not only at the next tick.
        if (stage) stage->addChild(view_);
        return;
    }
    if (shown == shown_) return;
    shown_ = shown;
    if (!stage) return;
    if (shown) {
        // A negative start means no window is open; the next tick opens one, so time spent hidden
        // does not lower the rate.
        windowStart_ = -1;
        ticks_ = 0;
        label_->setText(text());
        stage->addChild(view_);
    } else if (view_->parent()) {
        stage->removeChild(*view_);
    }
}

void FpsOverlay::tick() {
    auto scheduler = scheduler_.lock();
    auto stage = stage_.lock();
    if (!scheduler || !stage) return;
    // Stay on top of whatever was added to the stage since.
    if (stage->getChildIndex(*view_) != stage->numChildren() - 1)
        stage->setChildIndex(*view_, stage->numChildren() - 1);
    double now = scheduler->now();
    if (windowStart_ < 0) {
        // The opening tick is not counted: it marks the start of the first interval, not the end
        // of one.
        windowStart_ = now;
        return;
    }
    ++ticks_;
    if (now - windowStart_ >= kWindowMs) {
        // Divided by the time really elapsed, not by kWindowMs, as a tick rarely lands on the
        // boundary: 13 ticks in 520 ms give 25.0.
        fps_ = ticks_ * 1000.0 / (now - windowStart_);
        windowStart_ = now;
        ticks_ = 0;
        label_->setText(text());
    }
}

std::string FpsOverlay::text() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f fps  %.1f ms", fps_, frameMs_);
    return buf;
}

}  // namespace rt
