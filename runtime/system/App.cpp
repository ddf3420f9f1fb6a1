/*
 * Turns platform reports into events for the application and the stage. Activation, key and exit
 * reports pass through report, which dispatches to both and combines their verdicts; touch counts
 * go to the application alone. Exiting sets a flag for the backend to read rather than stopping
 * the process here.
 */
#include "system/App.h"

#include "display/Stage.h"

namespace rt {

bool App::report(Event& forApp, Event& forStage) {
    // Both dispatches run before the results are joined, so the stage hears a report even if the
    // application cancelled it. A missing stage counts as not cancelling.
    bool a = dispatchEvent(forApp);
    bool s = true;
    if (auto stage = stage_.lock()) s = stage->dispatchEvent(forStage);
    return a && s;
}

void App::activate() {
    Event a(Event::ACTIVATE), s(Event::ACTIVATE);
    report(a, s);
}

void App::deactivate() {
    Event a(Event::DEACTIVATE), s(Event::DEACTIVATE);
    report(a, s);
}

void App::pressKey(int keyCode, const std::string& name, bool shift) {
    keyDown(keyCode, name, shift);
    keyUp(keyCode, name, shift);
}

void App::keyDown(int keyCode, const std::string& name, bool shift) {
    KeyboardEvent a(Event::KEY_DOWN, keyCode, name, shift),
        s(Event::KEY_DOWN, keyCode, name, shift);
    report(a, s);
}

void App::keyUp(int keyCode, const std::string& name, bool shift) {
    KeyboardEvent a(Event::KEY_UP, keyCode, name, shift), s(Event::KEY_UP, keyCode, name, shift);
    report(a, s);
}

void App::setTouchCount(int fingers) {
    // Counts of 1, 2, 2, 0 give three events, as the repeat is ignored.
    if (fingers == touchCount_) return;
    touchCount_ = fingers;
    Event e(Event::TOUCH_COUNT);
    dispatchEvent(e);
}

bool App::requestExit() {
    Event a(Event::EXITING, false, true), s(Event::EXITING, false, true);
    if (!report(a, s)) return false;
    exit();
    return true;
}

void App::setKeepAwake(bool on) {
    trace_.write("app", "keepAwake", {on});
    // Stored even without a handler, so one installed later receives the current value.
    keepAwake_ = on;
    if (keepAwakeHandler_) keepAwakeHandler_(on);
}

void App::exit() {
    // A real exit ends the process at once, so a second request never reaches the platform.
    if (exited_) return;
    trace_.write("app", "exit");
    exited_ = true;
}

}  // namespace rt
