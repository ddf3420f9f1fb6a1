/*
 * Ties the app's life cycle to the game. init() hooks the platform's events: going to the
 * background mutes the sound, lowers the frame rate and broadcasts GAME_PAUSED, and coming back
 * undoes this and broadcasts GAME_RESUME. The Back key asks for the quit dialog, and a QUIT
 * broadcast leads to quitGame(), which requests the exit. There is one instance per run, reached
 * through getIns().
 */
#include "mobile/android/NE.h"

#include <stdexcept>

#include "Runtime.h"
#include "base/Log.h"
#include "event/EventBroadcaster.h"
#include "event/GlobalEvent.h"
#include "log/Trace.h"
#include "mobile/AneGlobal.h"
#include "mobile/SharedStage.h"
#include "time/Timer.h"

namespace mobile {

namespace {

std::shared_ptr<rt::Runtime> platform() {
    auto stage = mobile::SharedStage::get();
    return stage ? stage->runtime() : nullptr;
}

}  // namespace

NE::NE() {
    // Only getIns() sets this flag, so any other construction throws, after making sure the real
    // instance exists.
    if (!run().creating) {
        getIns();
        throw std::runtime_error("NE ins exists already");
    }
    game::debugLog("init NE");
}

NE& NE::getIns() {
    auto& state = run();
    if (!state.ins) {
        state.creating = true;
        try {
            state.ins = std::make_shared<NE>();
        } catch (...) {
            // Without this reset a failed creation would leave the flag set, and a direct
            // construction would then pass the constructor's check.
            state.creating = false;
            throw;
        }
        state.creating = false;
    }
    return *state.ins;
}

void NE::init() {
    // The flag is set at the very end of init(), so a call made without a platform leaves nothing
    // behind and can be repeated.
    if (_initlized) return;
    auto rt = platform();
    if (!rt) return;  // no platform to listen to yet: a later detection starts it
    std::weak_ptr<NE> self = weak_from_this();
    auto& app = rt->app();
    app.addEventListener(
        rt::Event::DEACTIVATE,
        [self](rt::Event&) {
            if (auto ne = self.lock()) ne->bgMode();
        },
        self);
    app.addEventListener(
        rt::Event::ACTIVATE,
        [self](rt::Event&) {
            if (auto ne = self.lock()) ne->frontMode();
        },
        self);
    app.addEventListener(
        rt::Event::KEY_DOWN,
        [self](rt::Event& e) {
            if (auto ne = self.lock()) ne->exectKey(e);
        },
        self);
    auto stage = rt->stagePtr();
    game::debugLog(rt::Event::DEACTIVATE);
    game::debugLog("[object Stage]");
    game::debugLog(rt::formatNumber(stage->frameRate()));
    _stage = stage;
    // Must be read before bgMode() lowers the rate, since frontMode() restores exactly this value.
    _frameRate = stage->frameRate();
    event::EventBroadcaster::getIns().addEventListener(
        event::GlobalEvent::QUIT,
        [self](rt::Event&) {
            if (auto ne = self.lock()) ne->quitGame();
        },
        self);
    AneGlobal::getIns().log("quit game listener added...");
    _initlized = true;
}

// Does nothing until init() has stored the stage, or once the stage is gone.
void NE::setFrameRate(double fps) {
    auto stage = _stage.lock();
    if (!stage) return;
    stage->setFrameRate(fps);
    if (auto rt = stage->runtime()) rt->trace().write("stage", "frameRate", {fps});
}

void NE::bgMode() {
    auto rt = platform();
    if (rt) rt->mixer().setGlobalVolume(0);
    gamePaused = true;
    event::GlobalEvent paused(event::GlobalEvent::GAME_PAUSED);
    event::EventBroadcaster::getIns().dispatchEvent(paused);
    // Lowered after the broadcast, so GAME_PAUSED listeners still run at the old rate, with
    // gamePaused already true.
    setFrameRate(_min_frameRate);
    auto stage = _stage.lock();
    game::debugLog("---------------------in bgMode--_stage.frameRate-" +
                   rt::formatNumber(stage ? stage->frameRate() : _min_frameRate));
}

void NE::frontMode() {
    if (auto rt = platform()) rt->mixer().setGlobalVolume(1);
    gamePaused = false;
    // Restored before the broadcast, so GAME_RESUME listeners find the normal rate and gamePaused
    // already false.
    setFrameRate(_frameRate);
    event::GlobalEvent resumed(event::GlobalEvent::GAME_RESUME);
    event::EventBroadcaster::getIns().dispatchEvent(resumed);
}

void NE::exectKey(rt::Event& e) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!key) return;
    if (key->keyCode == rt::KeyboardEvent::HOME) {
        // If DEACTIVATE follows the Home key, bgMode() runs a second time and GAME_PAUSED is sent
        // again.
        bgMode();
    } else if (key->keyCode == rt::KeyboardEvent::BACK) {
        game::debugLog("BACKSPACE or BACK is pressed");
        AneGlobal::getIns().quitGameDialog();
    }
}

void NE::quitGame() {
    auto rt = platform();
    if (!rt) return;
    // Added at the first quit and before exit() is called, so onExiting() is in place for the
    // EXITING event of that request.
    if (!_exitingHeard) {
        _exitingHeard = true;
        std::weak_ptr<NE> self = weak_from_this();
        rt->app().addEventListener(
            rt::Event::EXITING,
            [self](rt::Event& e) {
                if (auto ne = self.lock()) ne->onExiting(e);
            },
            self);
    }
    AneGlobal::getIns().log("quitGame executed...");
    rt->app().exit();
}

void NE::onExiting(rt::Event& e) {
    // Cancels the default handling of this exit; the timer below then asks again.
    e.preventDefault();
    auto rt = platform();
    if (!rt) return;
    // The retries run until the process ends; one timer is enough for any number of reports.
    if (_exitTimer) return;
    // A repeat count of 0 sets no limit: exit() is called every 100 ms, first 100 ms after the
    // start.
    _exitTimer = rt::Timer::create(rt->schedulerPtr(), 100, 0);
    std::weak_ptr<NE> self = weak_from_this();
    _exitTimer->addEventListener(
        rt::Event::TIMER,
        [self](rt::Event&) {
            if (auto ne = self.lock()) ne->onExitingTimer();
        },
        self);
    _exitTimer->start();
}

void NE::onExitingTimer() {
    if (auto rt = platform()) rt->app().exit();
}

}  // namespace mobile
