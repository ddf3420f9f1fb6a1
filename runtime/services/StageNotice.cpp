/*
 * Shows one line of text on the stage for a limited time. `show` clears the former notice,
 * measures the text, builds a band with a label over it and arms a timer that calls `clear`. The
 * view, its text and the timer are set and reset together, so `text` is empty whenever no notice
 * is held.
 */
#include "services/StageNotice.h"

#include <algorithm>

#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"

namespace rt {

namespace {
constexpr std::uint32_t BAND = 0xe0182028;
constexpr std::uint32_t TEXT = 0xfff4ead2;
constexpr double TEXT_SIZE = 15, PAD = 10, TOP = 14, MARGIN = 20;
}  // namespace

StageNotice::~StageNotice() {
    if (auto s = scheduler_.lock()) s->cancel(timer_);
    if (view_)
        if (auto p = view_->parent()) p->removeChild(*view_);
}

void StageNotice::show(const std::string& text) {
    // Cancels the former timer too, which would otherwise take the new notice away early. With the
    // stage gone, the call ends here with nothing shown.
    clear();
    auto stage = stage_.lock();
    if (!stage) return;
    const double stageW = stage->stageWidth();
    TextFormat format;
    format.size = TEXT_SIZE;
    format.color = TEXT;
    format.align = TextFormat::Align::Center;
    // As wide as the text needs, at most the stage less its margins (then wrapped).
    const double most = std::max(40.0, stageW - 2 * MARGIN);
    const TextMetrics m = measureText(text, format, most - 2 * PAD);
    // On a stage 800 wide the band is at most 760 and the text wraps at 740. A text 200 wide gives
    // a band of 224, placed at x 288.
    const double w = std::min(most, m.width + 2 * PAD + 4);
    const double h = m.height + 2 * PAD;

    auto view = std::make_shared<Container>();
    view->setName(NAME);
    view->setMouseEnabled(false);
    view->setMouseChildren(false);
    view->setX((stageW - w) / 2);
    view->setY(TOP);
    view->addChild(std::make_shared<Shape>(std::make_shared<RectArt>(Rect{0, 0, w, h}, BAND)));
    auto label = std::make_shared<TextField>();
    label->setName("text");
    label->setFormat(format);
    label->setWordWrap(true);
    label->setFieldSize(w - 2 * PAD, m.height + 2);
    label->setX(PAD);
    label->setY(PAD - 1);
    label->setText(text);
    label->setMouseEnabled(false);
    view->addChild(label);
    stage->addChild(view);
    view_ = view;
    text_ = text;
    // Kept on top of whatever joins the stage while it shows.
    std::weak_ptr<Container> weakView = view;
    // The view owns this listener, so the listener holds it weakly to avoid a cycle.
    view->addEventListener(
        Event::ENTER_FRAME,
        [weakView](Event&) {
            auto v = weakView.lock();
            auto parent = v ? v->parent() : nullptr;
            // The last child is drawn on top; the index is changed only when something else has
            // taken that place.
            if (parent && parent->getChildIndex(*v) != parent->numChildren() - 1)
                parent->setChildIndex(*v, parent->numChildren() - 1);
        },
        view);
    if (auto s = scheduler_.lock()) {
        // Weak, so a waiting timer does not keep the notice object alive.
        std::weak_ptr<StageNotice> self = weak_from_this();
        timer_ = s->callLater(
            SHOWN_MS,
            [self] {
                if (auto n = self.lock()) n->clear();
            },
            self);
    }
}

void StageNotice::clear() {
    if (auto s = scheduler_.lock(); s && timer_) s->cancel(timer_);
    // Zero stands for no timer armed, which the check above relies on.
    timer_ = 0;
    text_.clear();
    if (!view_) return;
    if (auto p = view_->parent()) p->removeChild(*view_);
    view_.reset();
}

std::string StageNotice::text() const {
    return text_;
}

}  // namespace rt
