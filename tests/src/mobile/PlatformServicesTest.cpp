/*
 * Runs the hub against a dialog service that is not simulated, to pin down who may close a dialog
 * there. The fixture builds a runtime whose dialogs are a NativeDialogs object and whose
 * simulation pointer is null. A test closes a dialog by calling close on that object, which
 * dispatches the closed event the hub acts on. The other test goes through the script hooks
 * instead and expects each request to be refused.
 */
#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "mobile/HubScript.h"

namespace {

// A platform's own dialog service: native dialogs that it closes itself.
class NativeDialogs : public rt::DialogService {
  public:
    void start() override {}
    bool isSupported() const override { return true; }
    std::string version() const override { return "native"; }
    std::uint64_t showMultipleChoice(int, const std::string& title, const std::string&,
                                     const std::vector<std::string>& buttons) override {
        // The ticket is the list's new size, so the first dialog gets 1 and no ticket is ever 0.
        opened.push_back(title + ":" + std::to_string(buttons.size()));
        return opened.size();
    }
    std::uint64_t showAlert(int, const std::string& title, const std::string&,
                            const std::string&) override {
        opened.push_back(title + ":1");
        return opened.size();
    }
    void close(std::uint64_t ticket, const std::string& button) {
        rt::DialogClosedEvent closed(rt::DialogClosedEvent::CLOSED, 0, button, ticket);
        dispatchEvent(closed);
    }
    std::vector<std::string> opened;
};

// The hub on a platform whose dialogs are its own: the game asks and hears through the
// interface, and a script cannot answer for the player there.
class PlatformServicesTest : public hubtest::HubFixture {
  protected:
    void SetUp() override {
        useDevice("android");
        // Starts from the full simulated set, then swaps in the native dialogs and clears the
        // simulation pointer, so the remaining services still work.
        runtime = rt::Runtime::create([this](const rt::ServiceParts& parts) {
            auto services = rt::SimulatedServices::make(parts);
            services.dialogs = native;
            services.simulation = nullptr;
            return services;
        });
        // A new runtime needs its own profile, observer, stage and operations; without the
        // observer, its console lines would never reach `console`.
        runtime->device() = *rt::Device::profile("android");
        runtime->console().setObserver([this](const std::string& l) { console.push_back(l); });
        mobile::SharedStage::set(runtime->stagePtr());
        mobile::registerHubOperations(runtime);
    }
    std::shared_ptr<NativeDialogs> native = std::make_shared<NativeDialogs>();
};

TEST_F(PlatformServicesTest, TheQuitDialogIsThePlatformsAndItsClosingQuits) {
    hub().quitGameDialog();
    ASSERT_EQ(native->opened, std::vector<std::string>{"Are you sure to quit game?:2"});
    // Ticket 1 is the dialog just opened, and "0" names the first of its two buttons.
    native->close(1, "0");
    EXPECT_EQ(console.back(), "dispatchEvent(new GlobalEvent(GlobalEvent.QUIT))");
}

TEST_F(PlatformServicesTest, AScriptCannotPlayThePlayersPartWithThePlatformsServices) {
    hub().quitGameDialog();
    const auto& hooks = runtime->scriptHooks();
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        hooks.dialogCloser()(0);
        ADD_FAILURE() << "a script closed a native dialog";
    } catch (const rt::ScriptRefusal& e) {
        EXPECT_STREQ(e.what(), "the platform's services are not simulated");
    }
    const auto* report = hooks.hubOperation("ratingReport");
    ASSERT_NE(report, nullptr);
    EXPECT_THROW((*report)({rt::ScriptValue{std::string("later")}}), rt::ScriptRefusal);
}

}  // namespace
