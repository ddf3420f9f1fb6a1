#pragma once

#include <memory>

#include "art/Library.h"
#include "display/Pointer.h"
#include "display/Stage.h"
#include "log/Console.h"
#include "log/Trace.h"
#include "media/Mixer.h"
#include "render/DrawAhead.h"
#include "render/FpsOverlay.h"
#include "script/ScriptHooks.h"
#include "services/SimulatedAnalyticsService.h"
#include "services/SimulatedDialogService.h"
#include "services/SimulatedGameCenterService.h"
#include "services/SimulatedGameCircleService.h"
#include "services/SimulatedNotificationService.h"
#include "services/SimulatedRatingService.h"
#include "services/SimulatedSharingService.h"
#include "services/StageNotice.h"
#include "system/App.h"
#include "system/Browser.h"
#include "system/Device.h"
#include "system/Mouse.h"
#include "system/Network.h"
#include "system/Random.h"
#include "system/StageCapture.h"
#include "time/Scheduler.h"

namespace rt {

// The platform the game runs on: the stage, the clock, the pointer and the platform
// facilities. Created once by main (or a test) and reached from display objects through
// DisplayObject::runtime(); it outlives nothing it does not own.
class Runtime : public std::enable_shared_from_this<Runtime> {
  public:
    // The notice of an open that failed.
    static constexpr const char* NO_BROWSER_NOTICE = "No web browser could open the link.";
    static std::shared_ptr<Runtime> create();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Scheduler& scheduler() { return *scheduler_; }
    const std::shared_ptr<Scheduler>& schedulerPtr() const { return scheduler_; }
    Pointer& pointer() { return pointer_; }
    Trace& trace() { return trace_; }
    Mouse& mouse() { return mouse_; }
    // The art symbols by class name.
    Library& library() { return library_; }
    // The platform facilities: system description, native application, browser, network,
    // random source, the log console, stage capture. (The debug log is rt::DebugLog.)
    Device& device() { return device_; }
    App& app() { return *app_; }
    const std::shared_ptr<App>& appPtr() const { return app_; }
    Browser& browser() { return browser_; }
    Network& network() { return *network_; }
    const std::shared_ptr<Network>& networkPtr() const { return network_; }
    Random& random() { return random_; }
    Console& console() { return console_; }
    StageCapture& capture() { return capture_; }
    // What scripted `hub` and `dialog` commands reach.
    ScriptHooks& scriptHooks() { return scriptHooks_; }
    // Plays sounds: a silent stand-in on the scheduler's clock until a backend installs the
    // real one, which it does before any sound is loaded.
    Mixer& mixer() { return *mixer_; }
    const std::shared_ptr<Mixer>& mixerPtr() const { return mixer_; }
    void setMixer(std::shared_ptr<Mixer> mixer) {
        if (mixer) mixer_ = std::move(mixer);
    }
    // The native dialog service (the simulated one; its dialogs show on the stage).
    SimulatedDialogService& dialogs() { return *dialogs_; }
    const std::shared_ptr<SimulatedDialogService>& dialogsPtr() const { return dialogs_; }
    // The frame-rate overlay (hidden until shown).
    FpsOverlay& fpsOverlay() { return *fpsOverlay_; }
    // What a window draws ahead of need while it waits for the next tick (a headless run
    // draws nothing ahead).
    DrawAhead& drawAhead() { return drawAhead_; }
    // What the platform says to the player for a moment: where a screenshot went, a link
    // that no browser could open.
    StageNotice& notice() { return *notice_; }
    // The game-service bridges (simulated).
    SimulatedGameCenterService& gameCenter() { return *gameCenter_; }
    SimulatedGameCircleService& gameCircle() { return *gameCircle_; }
    SimulatedAnalyticsService& analytics() { return analytics_; }
    // The social sharing bridge, the local notification service and the rating prompt.
    SimulatedSharingService& sharing() { return *sharing_; }
    SimulatedNotificationService& notifications() { return *notifications_; }
    SimulatedRatingService& rating() { return *rating_; }

    // Starts the display ticks at the stage's frame rate.
    void startTicks();
    // One display tick: the stage's, then the resting pointer looks at what now lies under
    // it, so that pointer out and over never lag behind a change there.
    void tick();

  private:
    Runtime();
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Scheduler> scheduler_;
    Pointer pointer_;
    Trace trace_;
    Mouse mouse_;
    Library library_;
    Device device_;
    std::shared_ptr<App> app_;
    Browser browser_;
    std::shared_ptr<Network> network_;
    Random random_;
    Console console_;
    StageCapture capture_;
    ScriptHooks scriptHooks_;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<FpsOverlay> fpsOverlay_;
    DrawAhead drawAhead_;
    std::shared_ptr<StageNotice> notice_;
    std::shared_ptr<SimulatedDialogService> dialogs_;
    std::shared_ptr<SimulatedGameCenterService> gameCenter_;
    std::shared_ptr<SimulatedGameCircleService> gameCircle_;
    SimulatedAnalyticsService analytics_;
    std::shared_ptr<SimulatedSharingService> sharing_;
    std::shared_ptr<SimulatedNotificationService> notifications_;
    std::shared_ptr<SimulatedRatingService> rating_;
};

}  // namespace rt
