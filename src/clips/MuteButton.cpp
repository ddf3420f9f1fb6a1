/*
 * Toggles the music on each click, using its own current frame as the only state it consults.
 */
#include "clips/MuteButton.h"

#include "game/Game.h"
#include "media/MusicPlayer.h"

namespace clips {

MuteButton::MuteButton() {
    addFrameScript(1, &MuteButton::frame1);
    addFrameScript(2, [this] { stop(); });
}

void MuteButton::frame1() {
    stop();
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    listen(rt::Event::CLICK, &MuteButton::onClick);
}

void MuteButton::onClick(rt::Event&) {
    // Frame 1 means sound on, so a click there moves to frame 2 and turns the music off.
    if (currentFrame() == 1) {
        gotoAndStop(2);
        game::Game::musicPlayer().musicOFF();
    } else {
        gotoAndStop(1);
        game::Game::musicPlayer().musicON();
    }
}

}  // namespace clips
