/*
 * Starts the root at the last frame, or jumps to the main game on a desktop key press, heard
 * through a listener on the application.
 */
#include "clips/Intro.h"

#include "Runtime.h"
#include "app/GameAPI.h"
#include "clips/Root.h"
#include "event/Event.h"
#include "mobile/AneGlobal.h"

namespace clips {

namespace {
constexpr int ESCAPE = 27;
}

Intro::Intro() {
    addFrameScript(LAST_FRAME, &Intro::finish);
    // Waits for the stage because listenForKeys calls shared_from_this, which would throw inside
    // the constructor.
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target().get() == this) listenForKeys();
    });
}

void Intro::finish() {
    stop();
    if (auto root = rootOf(*this)) root->play();
}

void Intro::listenForKeys() {
    auto rt = runtime();
    // A non-zero id means already listening, so coming back to the stage adds no second listener.
    if (!rt || keyListener_) return;
    std::weak_ptr<Intro> self = std::static_pointer_cast<Intro>(shared_from_this());
    keyListener_ = rt->app().addEventListener(
        rt::Event::KEY_DOWN,
        [self](rt::Event& e) {
            auto intro = self.lock();
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
            // Nothing here removes the listener when the clip leaves the stage; this check drops
            // the keys that arrive afterwards.
            if (intro && key && intro->onStage()) intro->onKey(*key);
        },
        self);
}

void Intro::onKey(const rt::KeyboardEvent& key) {
    // A phone's Back key belongs to the quit dialog; only the desktop build skips with it.
    if (key.keyCode != rt::KeyboardEvent::BACK && key.keyCode != ESCAPE) return;
    if (!mobile::AneGlobal::getIns().isWindows()) return;
    mayday::GameAPI::gotoMainGame();
}

}  // namespace clips
