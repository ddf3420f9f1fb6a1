#pragma once

#include <memory>

#include "art/Library.h"
#include "display/Pointer.h"
#include "display/Stage.h"
#include "event/Mouse.h"
#include "log/Console.h"
#include "log/Trace.h"
#include "media/Mixer.h"
#include "render/DrawAhead.h"
#include "render/FpsOverlay.h"
#include "render/StageCapture.h"
#include "script/ScriptHooks.h"
#include "services/Services.h"
#include "services/StageNotice.h"
#include "system/App.h"
#include "system/Browser.h"
#include "system/Device.h"
#include "system/Network.h"
#include "system/Random.h"
#include "time/Scheduler.h"

namespace rt {

// The platform the game runs on: the stage, the clock, the pointer and the platform
// facilities. Created once by main (or a test) and reached from display objects through
// DisplayObject::runtime(); it outlives nothing it does not own.
class Runtime : public std::enable_shared_from_this<Runtime> {
  public:
    // The notice of an open that failed.
    static constexpr const char* NO_BROWSER_NOTICE = "No web browser could open the link.";
    // With the native services `makeServices` makes (SimulatedServices::make for the simulated
    // devices); throws std::invalid_argument when it leaves one out.
    static std::shared_ptr<Runtime> create(const ServiceMaker& makeServices);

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
    // The native dialog service.
    DialogService& dialogs() { return *services_.dialogs; }
    // The frame-rate overlay (hidden until shown).
    FpsOverlay& fpsOverlay() { return *fpsOverlay_; }
    // What a window draws ahead of need while it waits for the next tick (a headless run
    // draws nothing ahead).
    DrawAhead& drawAhead() { return drawAhead_; }
    // What the platform says to the player for a moment: where a screenshot went, a link
    // that no browser could open.
    StageNotice& notice() { return *notice_; }
    // The game-service bridges.
    GameCenterService& gameCenter() { return *services_.gameCenter; }
    GameCircleService& gameCircle() { return *services_.gameCircle; }
    AnalyticsService& analytics() { return *services_.analytics; }
    // The social sharing bridge, the local notification service and the rating prompt.
    SharingService& sharing() { return *services_.sharing; }
    NotificationService& notifications() { return *services_.notifications; }
    RatingService& rating() { return *services_.rating; }
    // The simulated devices' services behind the interfaces above, for scripts and tests to
    // play the player's part; null when a platform's own stand behind them.
    SimulatedServices* simulation() const { return services_.simulation.get(); }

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
    Services services_;
};

}  // namespace rt
