/*
 * Simulates ad bridges with placeholders, so that ad requests can run without an ad SDK. The
 * create functions hand back the simulated classes, which trace requests through the Runtime and
 * hold it by a weak pointer, so a bridge can outlive it. Multi-network and iAd banners arrive from
 * a scheduler callback AD_ARRIVES_MS after the request and then dispatch an event with the
 * outcome, while AdMob banners and the interstitials are shown at once or not at all. Whether a
 * new ad appears depends on the network being reachable at that moment.
 */
#include "ads/SimAdBackends.h"

#include "Runtime.h"

namespace rt {

namespace {

constexpr double AD_ARRIVES_MS = 500;

}  // namespace

// ---- Multi-network ---------------------------------------------------------------------------

std::shared_ptr<AdNetwork> AdNetwork::create(const std::shared_ptr<Runtime>& runtime,
                                             AdNetworkSettings s) {
    // The trace reads the settings before the return statement moves them into the network; the
    // other order would trace moved-from strings.
    if (runtime)
        runtime->trace().write("multinet", "network",
                               {TraceArg::word(s.network), s.id, s.publisherId, s.adSpaceId,
                                s.allowLocation, s.testMode, s.alignment});
    return std::make_shared<SimAdNetwork>(runtime, std::move(s));
}

void SimAdNetwork::report(bool available) {
    Event e(available ? LOADED : NO_AD);
    dispatchEvent(e);
}

std::shared_ptr<MultiNetBridge> MultiNetBridge::create(const std::shared_ptr<Runtime>& runtime) {
    if (runtime) runtime->trace().write("multinet", "create");
    return std::make_shared<SimMultiNet>(runtime);
}

void SimMultiNet::setNetwork(std::shared_ptr<AdNetwork> network) {
    auto rt = runtime_.lock();
    // A null network is ignored, and the one set before stays in use.
    if (!rt || !network) return;
    rt->trace().write("multinet", "setNetwork", {TraceArg::word(network->settings().network)});
    network_ = std::move(network);
    // The new network needs an arrival of its own, so the next showBanner() schedules one again
    // instead of only unhiding the banner.
    prepared_ = false;
}

void SimMultiNet::showBanner() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("multinet", "showBanner");
    if (!network_) return;
    const int a = network_->settings().alignment;
    const double w = 320, h = 50, sw = rt->stage().stageWidth(), sh = rt->stage().stageHeight();
    // Bit 32 puts the banner at the right and wins over 16, the left; bit 2 puts it at the bottom
    // and wins over 1, the top; an axis with neither is centred. On an 800 x 600 stage, alignment
    // 34 gives x = 800 - 320 = 480 and y = 600 - 50 = 550, and 0 gives 240 and 275.
    const double x = (a & 32) ? sw - w : (a & 16) ? 0 : (sw - w) / 2;
    const double y = (a & 2) ? sh - h : (a & 1) ? 0 : (sh - h) / 2;
    // One arrival is scheduled per setNetwork(); later calls just make the placeholder visible
    // again and send no report.
    if (prepared_) {
        banner_.setVisible(true);
        return;
    }
    prepared_ = true;
    std::weak_ptr<AdNetwork> net = network_;
    std::weak_ptr<SimMultiNet> self = shared_from_this();
    rt->scheduler().callLater(
        AD_ARRIVES_MS,
        [self, net, x, y, w, h] {
            auto me = self.lock();
            auto n = std::static_pointer_cast<SimAdNetwork>(net.lock());
            auto rt = me ? me->runtime_.lock() : nullptr;
            // A network replaced during the wait neither shows its banner nor reports.
            if (!rt || !n || n != me->network_) return;
            const bool up = rt->network().reachable();
            // The banner goes up before the report, so listeners to LOADED find it in place.
            if (up) me->banner_.showBanner(*rt, {x, y, w, h});
            n->report(up);
        },
        network_);
}

void SimMultiNet::hideBanner() {
    if (auto rt = runtime_.lock()) rt->trace().write("multinet", "hideBanner");
    banner_.setVisible(false);
}

void SimMultiNet::showInterstitial() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("multinet", "interstitial");
    if (rt->network().reachable()) cover_.showCover(*rt);
}

// ---- iAd -------------------------------------------------------------------------------------

bool IAdBridge::isSupported(const std::shared_ptr<Runtime>& runtime) {
    if (!runtime) return false;
    runtime->trace().write("iad", "supported");
    return runtime->device().isIos();
}

std::shared_ptr<IAdBridge> IAdBridge::create(const std::shared_ptr<Runtime>& runtime) {
    if (runtime) runtime->trace().write("iad", "create");
    return std::make_shared<SimIAd>(runtime);
}

bool SimIAd::isAvailable() {
    if (auto rt = runtime_.lock()) rt->trace().write("iad", "available");
    return true;
}

void SimIAd::createBanner(bool top, bool landscape) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("iad", "banner",
                      {TraceArg::word(top ? "top" : "bottom"),
                       TraceArg::word(landscape ? "landscape" : "portrait")});
    // The bar is 480 x 32 or 320 x 50, centred across the stage: landscape at the bottom of 1024 x
    // 768 gives x = 272 and y = 736.
    const double w = landscape ? 480 : 320, h = landscape ? 32 : 50;
    const double sw = rt->stage().stageWidth(), sh = rt->stage().stageHeight();
    const Rect rect{(sw - w) / 2, top ? 0 : sh - h, w, h};
    auto self = std::static_pointer_cast<SimIAd>(shared_from_this());
    std::weak_ptr<SimIAd> weak = self;
    rt->scheduler().callLater(
        AD_ARRIVES_MS,
        [weak, rect] {
            auto me = weak.lock();
            auto rt = me ? me->runtime_.lock() : nullptr;
            if (!rt) return;
            // The network is asked on arrival, not on request, so going offline during the wait
            // ends in BANNER_FAILED.
            if (!rt->network().reachable()) {
                IAdEvent e(BANNER_FAILED, false, 3, "no ad to show");
                me->dispatchEvent(e);
                return;
            }
            me->banner_.showBanner(*rt, rect);
            IAdEvent e(BANNER_LOADED);
            me->dispatchEvent(e);
        },
        weak);
}

void SimIAd::setBannerVisibility(bool visible, bool flag) {
    if (auto rt = runtime_.lock()) rt->trace().write("iad", "visibility", {visible, flag});
    banner_.setVisible(visible);
}

void SimIAd::destroyBanner() {
    if (auto rt = runtime_.lock()) rt->trace().write("iad", "destroy");
    banner_.remove();
}

void SimIAd::showInterstitial() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("iad", "interstitial");
    if (rt->network().reachable()) cover_.showCover(*rt);
}

// ---- Native AdMob ----------------------------------------------------------------------------

std::shared_ptr<AdMobIosBridge> AdMobIosBridge::create(const std::shared_ptr<Runtime>& runtime,
                                                       const std::string& id, bool testMode) {
    if (runtime) runtime->trace().write("admob.ios", "create", {id, testMode});
    return std::make_shared<SimAdMobIos>(runtime);
}

void SimAdMobIos::setSize(int width, int height) {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.ios", "size", {width, height});
    // The size waits in rect_ until the next show(); nothing here resizes a banner already up.
    rect_.width = width;
    rect_.height = height;
}

void SimAdMobIos::setPosition(double x, double y) {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.ios", "position", {x, y});
    rect_.x = x;
    rect_.y = y;
    // Unlike a size, a new position is also passed to the placeholder right away.
    banner_.moveTo(x, y);
}

void SimAdMobIos::show() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("admob.ios", "show");
    if (rt->network().reachable()) banner_.showBanner(*rt, rect_);
}

void SimAdMobIos::hide() {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.ios", "hide");
    banner_.setVisible(false);
}

std::shared_ptr<AdMobAndroidBridge> AdMobAndroidBridge::create(
    const std::shared_ptr<Runtime>& runtime) {
    return std::make_shared<SimAdMobAndroid>(runtime);
}

void SimAdMobAndroid::setUnitId(const std::string& id) {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.android", "unitId", {id});
}

void SimAdMobAndroid::setAdMode(bool real) {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.android", "adMode", {real});
}

void SimAdMobAndroid::setup(double x, double y, int width, int height) {
    if (auto rt = runtime_.lock())
        rt->trace().write("admob.android", "setup", {x, y, width, height});
}

void SimAdMobAndroid::show(double x, double y, int width, int height) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("admob.android", "show", {x, y, width, height});
    if (rt->network().reachable()) banner_.showBanner(*rt, {x, y, double(width), double(height)});
}

void SimAdMobAndroid::restore() {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.android", "restore");
    if (wasVisible_) banner_.setVisible(true);
}

void SimAdMobAndroid::deactivate() {
    if (auto rt = runtime_.lock()) rt->trace().write("admob.android", "deactivate");
    // Read before the banner is hidden, since restore() brings it back only if it was showing at
    // this point.
    wasVisible_ = banner_.visible();
    banner_.setVisible(false);
}

}  // namespace rt
