#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime.h"
#include "ads/AdPlaceholder.h"
#include "display/Container.h"
#include "services/SimulatedServices.h"

namespace {

// A platform's own dialog service: native dialogs, nowhere on the stage.
class NativeDialogs : public rt::DialogService {
  public:
    void start() override {}
    bool isSupported() const override { return true; }
    std::string version() const override { return "native"; }
    std::uint64_t showMultipleChoice(int, const std::string& title, const std::string&,
                                     const std::vector<std::string>&) override {
        titles.push_back(title);
        return titles.size();
    }
    std::uint64_t showAlert(int, const std::string& title, const std::string&,
                            const std::string&) override {
        titles.push_back(title);
        return titles.size();
    }
    std::vector<std::string> titles;
};

// The runtime holds whatever services it is given, and refuses to go without one of them.
TEST(Services, TheRuntimeNamesAServiceItWasNotGiven) {
    using Drop = void (*)(rt::Services&);
    const std::vector<std::pair<Drop, std::string>> cases{
        {[](rt::Services& s) { s.dialogs = nullptr; }, "dialog"},
        {[](rt::Services& s) { s.gameCenter = nullptr; }, "Game Center"},
        {[](rt::Services& s) { s.gameCircle = nullptr; }, "GameCircle"},
        {[](rt::Services& s) { s.analytics = nullptr; }, "analytics"},
        {[](rt::Services& s) { s.sharing = nullptr; }, "sharing"},
        {[](rt::Services& s) { s.notifications = nullptr; }, "notification"},
        {[](rt::Services& s) { s.rating = nullptr; }, "rating"}};
    for (const auto& [drop, name] : cases) {
        SCOPED_TRACE(name);
        try {
            rt::Runtime::create([drop](const rt::ServiceParts& parts) {
                auto services = rt::SimulatedServices::make(parts);
                drop(services);
                return services;
            });
            ADD_FAILURE() << "a runtime without its " << name << " service";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "the runtime was given no " + name + " service");
        }
    }
    EXPECT_THROW(rt::Runtime::create({}), std::invalid_argument);
}

TEST(Services, APlatformsOwnServiceStandsBehindTheInterface) {
    auto native = std::make_shared<NativeDialogs>();
    auto runtime = rt::Runtime::create([native](const rt::ServiceParts& parts) {
        auto services = rt::SimulatedServices::make(parts);
        services.dialogs = native;
        services.simulation = nullptr;
        return services;
    });
    EXPECT_EQ(runtime->simulation(), nullptr);
    EXPECT_EQ(&runtime->dialogs(), native.get());
    runtime->dialogs().showAlert(0, "Shared", "", "OK");
    EXPECT_EQ(native->titles, std::vector<std::string>{"Shared"});

    // A native dialog is not on the stage: an ad that comes meanwhile goes on top.
    runtime->device() = *rt::Device::profile("android");
    runtime->stage().addChild(std::make_shared<rt::Container>());
    rt::AdPlaceholder ad("banner", "Ad");
    ad.showBanner(*runtime, {0, 0, 320, 50});
    auto& stage = runtime->stage();
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1)->name(), "banner");
}

// The simulated devices' services are one set: the runtime's interfaces and the simulation's
// handles reach the same objects, so what a script plays on one the game hears on the other.
TEST(Services, TheSimulationHandlesTheRuntimesOwnServices) {
    auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
    auto* simulation = runtime->simulation();
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(&runtime->dialogs(), simulation->dialogs.get());
    EXPECT_EQ(&runtime->gameCenter(), simulation->gameCenter.get());
    EXPECT_EQ(&runtime->gameCircle(), simulation->gameCircle.get());
    EXPECT_EQ(&runtime->analytics(), simulation->analytics.get());
    EXPECT_EQ(&runtime->sharing(), simulation->sharing.get());
    EXPECT_EQ(&runtime->notifications(), simulation->notifications.get());
    EXPECT_EQ(&runtime->rating(), simulation->rating.get());
}

}  // namespace
