#include "mobile/AneGlobal.h"

#include <stdexcept>

#include "display/Container.h"
#include "display/TextField.h"
#include "mobile/HubPlatform.h"

namespace mobile {

AneGlobal::AneGlobal() {
    if (!run().creating) {
        // The first use of the class makes the hub, so any construction but getIns()'s own is
        // a second one.
        getIns();
        throw std::runtime_error("AneGlobal ins exists already");
    }
}

AneGlobal::~AneGlobal() = default;

AneGlobal& AneGlobal::getIns() {
    auto& state = run();
    if (!state.ins) {
        state.creating = true;
        try {
            state.ins = std::make_shared<AneGlobal>();
        } catch (...) {
            state.creating = false;
            throw;
        }
        state.creating = false;
    }
    return *state.ins;
}

void AneGlobal::resetForNewRun() {
    auto& hub = run().ins;
    if (hub && hub->txtStatus) {
        if (auto parent = hub->txtStatus->parent()) parent->removeChild(*hub->txtStatus);
    }
    hub.reset();
}

std::shared_ptr<rt::Stage> AneGlobal::getStage() const {
    return publishedStage();
}

// The starts that take optional keys are defined here, not inline: the optional's move trips a
// false uninitialized-use warning of the compiler where they are inlined into callers.

void AneGlobal::MoGo_iOS(std::string_view displayQuality, bool showAdBlock, double ad_x,
                         double ad_y, std::string_view market, std::optional<std::string> iPhoneID,
                         std::optional<std::string> iPadID, bool showBanner) {
    (void)showAdBlock;  // the AdsMogo path has no overlay
    mogo_.startIos(displayQuality, ad_x, ad_y, market, std::move(iPhoneID), std::move(iPadID),
                   showBanner);
}

void AneGlobal::MoGo_Android(std::string_view displayQuality, bool showAdBlock, int position,
                             std::string_view market, std::optional<std::string> mogoID,
                             bool showBanner) {
    (void)showAdBlock;  // the AdsMogo path has no overlay
    mogo_.startAndroid(displayQuality, position, market, std::move(mogoID), showBanner);
}

void AneGlobal::Android_Assemble_Start(bool showAdBlock, double ad_x, double ad_y,
                                       std::string_view market, std::optional<std::string> id,
                                       std::string_view interAd) {
    (void)showAdBlock;  // the multi-network path has no overlay
    ads_->startMultiNet(ad_x, ad_y, market, std::move(id), interAd);
}

void AneGlobal::initAd(std::optional<std::string> adID, double ad_x, double ad_y) {
    ads_->initAdmob(std::move(adID), ad_x, ad_y);
}

}  // namespace mobile
