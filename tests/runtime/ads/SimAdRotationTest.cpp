/*
 * Drives the simulated ad rotation on a runtime of simulated services. An interstitial is looked
 * for as a named child of the stage and closed by sending it a click, while the banner is read
 * from the rotation itself. Both tests ask for ads before any network is configured and again
 * after.
 */
#include "ads/SimAdRotation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime.h"
#include "display/Stage.h"
#include "services/SimulatedServices.h"

namespace {

struct RotationFixture : ::testing::Test {
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
    // Built from the runtime, so it has to stay declared after it.
    rt::SimAdRotation rotation{runtime};

    void SetUp() override { runtime->device() = *rt::Device::profile("iphone"); }
    bool covered() const {
        return runtime->stage().getChildByName("rotationInterstitial") != nullptr;
    }
    void closeCover() {
        auto cover = runtime->stage().getChildByName("rotationInterstitial");
        ASSERT_TRUE(cover);
        rt::Event click(rt::Event::CLICK);
        cover->dispatchEvent(click);
    }
};

// Interstitials alternate: a request with none ready only caches one; the next shows it over
// the stage until a click closes it. Before the rotation has networks, nothing shows at all.
TEST_F(RotationFixture, AnInterstitialShowsEverySecondRequestOnceConfigured) {
    // Two requests, since a single one might only have cached an ad.
    rotation.interstitial();
    rotation.interstitial();
    EXPECT_FALSE(covered());
    rotation.configure({{"admob", {}}});
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        rotation.interstitial();
        shown.push_back(covered());
        // A cover left open would make the next round read true whatever its own request did.
        if (covered()) closeCover();
        EXPECT_FALSE(covered());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

TEST_F(RotationFixture, TheBannerShowsOnlyOnceConfiguredAndHides) {
    rotation.showBanner(1, 8);
    EXPECT_FALSE(rotation.bannerVisible());
    rotation.configure({{"admob", {}}});
    rotation.showBanner(1, 8);
    EXPECT_TRUE(rotation.bannerVisible());
    rotation.hideBanner();
    EXPECT_FALSE(rotation.bannerVisible());
    // An empty list takes the networks away again, so the same call must now show nothing.
    rotation.configure({});
    rotation.showBanner(1, 8);
    EXPECT_FALSE(rotation.bannerVisible());
}

}  // namespace
