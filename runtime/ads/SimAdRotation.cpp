/*
 * Simulates the ad rotation with two placeholders, a banner and a cover, and traces its requests.
 * configure() has to come first with at least one entry; until then banner and interstitial
 * requests leave only their trace line.
 */
#include "ads/SimAdRotation.h"

#include "Runtime.h"

namespace rt {

std::shared_ptr<AdRotation> AdRotation::create(const std::shared_ptr<Runtime>& runtime) {
    return std::make_shared<SimAdRotation>(runtime);
}

void SimAdRotation::configure(const std::vector<Entry>& entries) {
    auto rt = runtime_.lock();
    if (!rt) return;
    std::string line = "rotation.configure";
    for (const auto& e : entries) {
        line += " " + e.adapter;
        for (const auto& v : e.values) line += " " + v.format();
    }
    rt->trace().writeLine(line);
    // An empty list turns the rotation off again.
    configured_ = !entries.empty();
}

void SimAdRotation::interstitial() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("rotation", "interstitial");
    if (!configured_) return;
    // Once configured, requests alternate: the first and third cache, the second and fourth show.
    if (!cached_) {
        cached_ = true;
        return;
    }
    cached_ = false;
    cover_.showCover(*rt);
}

void SimAdRotation::showBanner(unsigned size, unsigned position) {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("rotation", "banner",
                      {static_cast<double>(size), static_cast<double>(position)});
    if (!configured_) return;
    // The size code does not affect the placeholder.
    banner_.showBanner(
        *rt, gridPlace(rt->stage().stageWidth(), rt->stage().stageHeight(), 320, 50, position));
}

void SimAdRotation::hideBanner() {
    auto rt = runtime_.lock();
    if (!rt) return;
    rt->trace().write("rotation", "hideBanner");
    banner_.setVisible(false);
}

}  // namespace rt
