#pragma once

#include <memory>

namespace rt {
class Event;
class Stage;
class Timer;
}  // namespace rt

namespace mobile {

// The lifecycle handler: in the background the app is silent and all but frozen (the stage
// runs at 1e-7 frames a second), back in the foreground sound and frame rate return; the
// Home key sends it to the background, the Back key asks whether to quit, and a quit keeps
// asking the platform to exit until the process ends. Started by the hub's device detection
// on Android and in the desktop build. getIns() makes it on first use; constructing another
// throws "NE ins exists already".
class NE : public std::enable_shared_from_this<NE> {
  public:
    static constexpr double _min_frameRate = 1e-7;

    NE();
    NE(const NE&) = delete;
    NE& operator=(const NE&) = delete;

    // What the class keeps for one run (mayday::Session owns it).
    struct RunState {
        std::shared_ptr<NE> ins;
        bool creating = false;
    };

    static NE& getIns();
    // Drops the handler, for a new run; only the game's start calls it.
    static void resetForNewRun() { run().ins.reset(); }
    // Whether the handler exists and has started, without making it.
    static bool started() { return run().ins && run().ins->_initlized; }

    // Starts the handler: once only.
    void init();
    // Quits the app; also the listener for GlobalEvent::QUIT.
    void quitGame();

    // True from going to the background until coming back.
    bool gamePaused = false;
    double targetFrameRate() const { return _frameRate; }

  private:
    void bgMode();
    void frontMode();
    void exectKey(rt::Event& e);
    void onExiting(rt::Event& e);
    void onExitingTimer();
    void setFrameRate(double fps);

    // The current session's part (defined with mayday::Session).
    static RunState& run();

    double _frameRate = 24;
    std::weak_ptr<rt::Stage> _stage;
    bool _initlized = false;
    bool _exitingHeard = false;
    std::shared_ptr<rt::Timer> _exitTimer;
};

}  // namespace mobile
