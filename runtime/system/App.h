#pragma once

#include <functional>
#include <memory>
#include <string>

#include "event/EventDispatcher.h"
#include "log/Trace.h"

namespace rt {

class Stage;

// The native application: the source of activation, deactivation, hardware-key and exiting
// reports, and the way to exit. Backends deliver the platform's reports through it; each
// report goes to the application's listeners first, then to the stage's.
class App : public EventDispatcher {
  public:
    App(Trace& trace, std::weak_ptr<Stage> stage) : trace_(trace), stage_(std::move(stage)) {}

    // The app comes back to the foreground / goes to the background.
    void activate();
    void deactivate();
    // A key press and release; `name` as the key is called ("back", "home", "a").
    void pressKey(int keyCode, const std::string& name, bool shift = false);
    // The press and the release alone, for a key that is held.
    void keyDown(int keyCode, const std::string& name, bool shift = false);
    void keyUp(int keyCode, const std::string& name, bool shift = false);
    // How many fingers touch the screen; a change is reported to the app's listeners.
    void setTouchCount(int fingers);
    int touchCount() const { return touchCount_; }
    // The system asks the app to exit: a cancellable exiting report; exits unless a listener
    // cancels it. Returns whether the app exited.
    bool requestExit();

    // Keeps the device awake (the screen neither dims nor locks) or lets it sleep again:
    // writes `app.keepAwake true|false`; the backend applies it (on the desktop it holds off
    // the screen saver).
    void setKeepAwake(bool on);
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwakeHandler(std::function<void(bool)> handler) {
        keepAwakeHandler_ = std::move(handler);
        if (keepAwakeHandler_) keepAwakeHandler_(keepAwake_);
    }

    // Ends the run: writes `app.exit`; the backend stops once control returns to it.
    void exit();
    bool exiting() const { return exited_; }
    // Ends the run because the app cannot go on (a broken asset found while loading); the
    // process then exits with status 1 and the message.
    void fail(std::string message) {
        failure_ = std::move(message);
        exited_ = true;
    }
    const std::string& failure() const { return failure_; }

  private:
    // Dispatches to the application, then to the stage; false when either cancelled it.
    bool report(Event& forApp, Event& forStage);

    Trace& trace_;
    std::weak_ptr<Stage> stage_;
    bool exited_ = false;
    bool keepAwake_ = false;
    int touchCount_ = 0;
    std::function<void(bool)> keepAwakeHandler_;
    std::string failure_;
};

}  // namespace rt
