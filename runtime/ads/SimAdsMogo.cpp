/*
 * Simulates the AdsMogo iOS and Android ads with placeholders and traced calls. An iOS banner
 * needs setupBanner() and then setHidden(false), which schedules receive(); that places the banner
 * and dispatches RECEIVED. An Android banner is requested by place() and dispatches RECEIVE on
 * arrival. Interstitials are shown at once and send no event. Being offline, either when asking or
 * when the ad is due, means no new banner and no event.
 */
#include "ads/SimAdsMogo.h"

#include "Runtime.h"

namespace rt {

namespace {

// A kind other than BANNER_LARGE gets the 320 x 50 size.
Rect bannerRect(double x, double y, int kind) {
    return kind == MogoIosBridge::BANNER_LARGE ? Rect{x, y, 728, 90} : Rect{x, y, 320, 50};
}

}  // namespace

std::shared_ptr<MogoIosBridge> MogoIosBridge::create(const std::shared_ptr<Runtime>& runtime) {
    if (runtime) runtime->trace().write("mogo.ios", "create");
    return std::make_shared<SimMogoIos>(runtime);
}

void SimMogoIos::setupBanner(const std::string& key, int kind, bool expressMode) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("mogo.ios", "setupBanner", {key, kind, expressMode});
    kind_ = kind;
}

void SimMogoIos::setupInterstitial(const std::string& key, bool video) {
    if (auto rt = runtime_.lock()) rt->trace().write("mogo.ios", "setupInterstitial", {key, video});
}

void SimMogoIos::setOrigin(int x, int y) {
    if (auto rt = runtime_.lock()) rt->trace().write("mogo.ios", "origin", {x, y});
    x_ = x;
    y_ = y;
    // x_ and y_ serve a banner still to arrive; moveTo() serves one already up.
    banner_.moveTo(x, y);
}

void SimMogoIos::setHidden(bool hidden) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("mogo.ios", "hidden", {hidden});
    hidden_ = hidden;
    banner_.setVisible(!hidden);
    // A request starts only for a banner set up with a non-zero kind, with no ad received and none
    // on its way, so toggling visibility cannot stack up arrivals.
    if (hidden || kind_ == 0 || received_ || requesting_ || !rt->network().reachable()) return;
    requesting_ = true;
    auto weak = std::weak_ptr<SimMogoIos>(std::static_pointer_cast<SimMogoIos>(shared_from_this()));
    rt->scheduler().callLater(
        AD_ARRIVES_MS,
        [weak] {
            if (auto self = weak.lock()) self->receive();
        },
        weak);
}

void SimMogoIos::receive() {
    // Cleared before the network check, so that after an arrival lost to being offline the next
    // setHidden(false) can ask again.
    requesting_ = false;
    auto rt = runtime_.lock();
    if (!rt || !rt->network().reachable()) return;
    received_ = true;
    banner_.showBanner(*rt, bannerRect(x_, y_, kind_));
    // The banner may have been hidden during the wait; hidden_ has the latest wish.
    banner_.setVisible(!hidden_);
    MogoEvent e(RECEIVED, "1", "receivedAd");
    dispatchEvent(e);
}

bool SimMogoIos::isIpad() {
    auto rt = runtime_.lock();
    if (!rt) return false;
    rt->trace().write("mogo.ios", "isIpad");
    return rt->device().isIpad();
}

void SimMogoIos::showInterstitial(const std::string& key, bool video, bool wait) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("mogo.ios", "interstitial", {key, video, wait});
    if (rt->network().reachable()) cover_.showCover(*rt);
}

std::shared_ptr<MogoAndroidBanner> MogoAndroidBanner::create(
    const std::shared_ptr<Runtime>& runtime, const std::string& key) {
    if (runtime) runtime->trace().write("mogo.android", "banner", {key});
    return std::make_shared<SimMogoAndroidBanner>(runtime);
}

void SimMogoAndroidBanner::place(Placement placement, int margin) {
    auto rt = runtime_.lock();
    if (!rt) return;
    const int code = static_cast<int>(placement);
    rt->trace().write("mogo.android", "place", {code, margin});
    if (!rt->network().reachable()) return;
    const double w = 320, h = 50;
    const double sw = rt->stage().stageWidth(), sh = rt->stage().stageHeight();
    // The code follows the enum order, so code % 3 is the column and code < 3 the top row. On an
    // 800 x 600 stage, BottomRight (5) with margin 10 gives x = 480 * 2 / 2 = 480 and y = 600 - 50
    // - 10 = 540.
    const Rect rect{(sw - w) * (code % 3) / 2.0, code < 3 ? margin : sh - h - margin, w, h};
    auto weak = std::weak_ptr<SimMogoAndroidBanner>(
        std::static_pointer_cast<SimMogoAndroidBanner>(shared_from_this()));
    rt->scheduler().callLater(
        SimMogoIos::AD_ARRIVES_MS,
        [weak, rect] {
            auto self = weak.lock();
            auto rt = self ? self->runtime_.lock() : nullptr;
            if (!rt || !rt->network().reachable()) return;
            self->banner_.showBanner(*rt, rect);
            Event e(RECEIVE);
            self->dispatchEvent(e);
        },
        weak);
}

void SimMogoAndroidBanner::hide() {
    if (auto rt = runtime_.lock()) rt->trace().write("mogo.android", "hide");
    banner_.setVisible(false);
}

std::shared_ptr<MogoAndroidInterstitial> MogoAndroidInterstitial::create(
    const std::shared_ptr<Runtime>& runtime, const std::string& key) {
    if (runtime) runtime->trace().write("mogo.android", "interstitial", {key});
    return std::make_shared<SimMogoAndroidInterstitial>(runtime);
}

void SimMogoAndroidInterstitial::show(bool wait) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("mogo.android", "showInterstitial", {wait});
    if (rt->network().reachable()) cover_.showCover(*rt);
}

}  // namespace rt
