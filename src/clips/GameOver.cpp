#include "clips/GameOver.h"

#include "Runtime.h"
#include "clips/Root.h"

namespace clips {

GameOver::GameOver() {
    addFrameScript(1, &GameOver::frame1);
}

void GameOver::frame1() {
    // Played once, so that the call is not sent again over the rescue.
    if (totalFrames() > 1)
        addFrameScript(totalFrames(), &GameOver::lastFrame);
    else
        stop();
    // The delay counts from the first showing only: a later pass through frame 1 must not
    // replace (and so cancel) the running timer.
    if (timer) return;
    auto runtime = this->runtime();
    if (!runtime) return;
    timer = rt::Timer::create(runtime->schedulerPtr(), DELAY_MS, 1);
    timer->addEventListener(rt::Event::TIMER, sharedAs<GameOver>(), &GameOver::onTimer);
    timer->start();
}

void GameOver::lastFrame() {
    stop();
}

void GameOver::onTimer(rt::TimerEvent&) {
    // The clip may have left the stage (and the root its frame) before the timer fired.
    if (auto root = rootOf(*this)) root->nextFrame();
}

}  // namespace clips
