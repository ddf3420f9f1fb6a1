#include "ads/AdPlaceholder.h"

#include <algorithm>

#include "Runtime.h"
#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "services/SimulatedServices.h"

namespace rt {

bool AdPlaceholder::deviceShowsAds(Runtime& runtime) {
    return !runtime.device().isWindows();
}

AdPlaceholder::~AdPlaceholder() {
    remove();
}

std::shared_ptr<Container> AdPlaceholder::build(Runtime& runtime, Rect rect, std::uint32_t argb) {
    // Showing again replaces the old view, so its position, visibility and listeners are not
    // carried over.
    remove();
    auto view = std::make_shared<Container>();
    view->setName(name_);
    view->setX(rect.x);
    view->setY(rect.y);
    view->addChild(std::make_shared<Shape>(
        std::make_shared<RectArt>(Rect{0, 0, rect.width, rect.height}, argb)));
    auto text = std::make_shared<TextField>();
    TextFormat format;
    // A height of 50 gives size 18 and a field 25.2 high at y 12.4; a height of 30 gives size 12.
    format.size = std::min(18.0, rect.height * 0.4);
    format.color = 0xffffffff;
    format.align = TextFormat::Align::Center;
    text->setFormat(format);
    text->setFieldSize(rect.width, format.size * 1.4);
    text->setY((rect.height - format.size * 1.4) / 2);
    text->setText(label_);
    text->setMouseEnabled(false);
    view->addChild(text);
    // A native dialog stays above the ads that come while it is open, so that it can be
    // answered. A platform's own dialogs are not on the stage.
    const auto* simulation = runtime.simulation();
    // Inserting at the lowest dialog's index pushes that dialog up by one, leaving the ad just
    // beneath it; -1 means none is open.
    const int dialog = simulation ? simulation->dialogs->lowestLayerIndex() : -1;
    if (dialog >= 0)
        runtime.stage().addChildAt(view, dialog);
    else
        runtime.stage().addChild(view);
    view_ = view;
    return view;
}

void AdPlaceholder::showBanner(Runtime& runtime, Rect rect) {
    if (!deviceShowsAds(runtime)) return;
    auto view = build(runtime, rect, 0xff2a5d8f);
    // A banner stands beside the game; it does not take the game's clicks.
    view->setMouseEnabled(false);
    view->setMouseChildren(false);
}

void AdPlaceholder::moveTo(double x, double y) {
    if (!view_) return;
    view_->setX(x);
    view_->setY(y);
}

void AdPlaceholder::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

bool AdPlaceholder::visible() const {
    return view_ && view_->visible() && view_->onStage();
}

void AdPlaceholder::showCover(Runtime& runtime, std::function<void()> onClosed) {
    // onClosed is not called on a device without ads.
    if (!deviceShowsAds(runtime)) return;
    const Rect whole{0, 0, runtime.stage().stageWidth(), runtime.stage().stageHeight()};
    auto view = build(runtime, whole, 0xf0202830);
    view->setMouseChildren(false);
    std::weak_ptr<Container> weak = view;
    view->addEventListener(
        Event::CLICK,
        [this, weak, onClosed = std::move(onClosed)](Event&) {
            auto v = weak.lock();
            // A click on a view that has since been removed or replaced must not close the current
            // one.
            if (!v || v != view_) return;
            // Removed before onClosed runs, so that the callback can show a new ad without losing
            // it here.
            remove();
            if (onClosed) onClosed();
        },
        view);
}

void AdPlaceholder::remove() {
    if (!view_) return;
    if (auto parent = view_->parent()) parent->removeChild(*view_);
    view_.reset();
}

Rect gridPlace(double stageW, double stageH, double w, double h, unsigned code) {
    // Code 0 must stop here, since code - 1 would wrap round in unsigned arithmetic.
    if (code < 1 || code > 9) return {0, 0, w, h};
    // Code 6 gives row 1, col 2: a 320 x 50 banner on a 640 x 480 stage lands at x 320, y 215.
    const unsigned row = (code - 1) / 3, col = (code - 1) % 3;
    return {(stageW - w) * col / 2.0, (stageH - h) * row / 2.0, w, h};
}

}  // namespace rt
