/*
 * Runs the application root as a row of screens, one per frame, each set up by its frame script.
 * Loading reports drive the preloader through progress(), and the static goto operations find the
 * root through the run state and jump to a labelled frame. While one screen waits, copies of the
 * next one's art are kept in screenAhead_ and offered to the runtime's drawAhead(), which gets
 * weak references only. The music starts on the game screen and stops on the game-over screen.
 */
#include "app/GameApplication.h"

#include <algorithm>
#include <cmath>

#include "Runtime.h"
#include "app/GameAPI.h"
#include "app/InventoryAPI.h"
#include "base/Log.h"
#include "game/Game.h"
#include "log/Trace.h"
#include "media/MusicPlayer.h"
#include "mobile/AneGlobal.h"
#include "mobile/SharedStage.h"

namespace mayday {

namespace {

// Three lines of 50 characters: a border, "| TITLE" padded to 49, "|", the border.
void titleBox(const std::string& title) {
    // Both kinds of line are 50 wide: "| MAIN MENU" has 11 characters, gets 38 spaces to reach 49,
    // then the closing bar. A title over 47 characters is not cut and makes its line longer.
    const std::string border = "+" + std::string(48, '-') + "+";
    std::string line = "| " + title;
    if (line.size() < 49) line.append(49 - line.size(), ' ');
    line += "|";
    game::debugLog(border);
    game::debugLog(line);
    game::debugLog(border);
}

// The root's frames that the window draws ahead, and the intro's frame from which its second
// set of art (the calm after the storm) shows.
constexpr int kMenuFrame = 3, kIntroFrame = 4, kIntroCalmFrame = 108;

}  // namespace

// Null when no factory was set with setGameMusic.
std::shared_ptr<const rt::Sound> GameApplication::newGameMusic() {
    return run().gameMusic ? run().gameMusic() : nullptr;
}

GameApplication::GameApplication() {
    addFrameScript(1, &GameApplication::frame1);
    addFrameScript(2, &GameApplication::frame2);
    addFrameScript(3, &GameApplication::frame3);
    addFrameScript(4, &GameApplication::frame4);
    addFrameScript(5, &GameApplication::frame5);
    addFrameScript(6, &GameApplication::frame6);
}

// The constructor cannot do this, as sharedAs needs an owning shared pointer. The instance and the
// stage are recorded before the services start, so that the hub's calls find both.
void GameApplication::owned() {
    run().instance = sharedAs<GameApplication>();
    // The mobile services reach the stage through this reference, before the root is on it.
    if (auto rt = runtime()) mobile::SharedStage::set(rt->stagePtr());
    servicesStartup();
}

// Clearing _stopped lets the next accepted progress report stop the root again. receivingProgress_
// is not restored, so once loading is complete a return to this frame takes no more reports.
void GameApplication::frame1() {
    titleBox("PRELOADER");
    _stopped = false;
    auto& state = run();
    state.helplink = state.configured.helplink;
    state.hostsite = state.configured.hostsite;
    state.gamename = state.configured.gamename;
}

void GameApplication::frame2() {
    titleBox("EXPORT CLASSES");
    nextFrame();
}

void GameApplication::frame3() {
    titleBox("MAIN MENU");
    stop();
    game::debugLog("gotoMainMenu...");
    menuBanner();
    drawScreenAhead(kIntroFrame, kIntroCalmFrame);
}

// Does nothing unless drawing ahead is active. The new copies replace the earlier ones;
// screenAhead_ must hold them, because `wanted` cannot keep them alive.
void GameApplication::drawScreenAhead(int frame, int alsoAt) {
    auto rt = runtime();
    if (!rt || !rt->drawAhead().active()) return;
    screenAhead_.clear();
    std::vector<std::weak_ptr<rt::DisplayObject>> wanted;
    auto keep = [&](std::shared_ptr<rt::DisplayObject> copy) {
        if (!copy) return;
        wanted.push_back(copy);
        screenAhead_.push_back(std::move(copy));
    };
    // Copies of what the frame will place, off the stage and with no script run: the art they
    // are drawn from is the art of the screen itself.
    for (const auto& placement : timeline().placements) {
        // Unnamed placements and those without a factory are passed over.
        if (placement.name.empty() || !placement.onFrame(frame) || !placement.create) continue;
        auto copy = placement.create();
        auto clip = std::dynamic_pointer_cast<rt::Clip>(copy);
        keep(std::move(copy));
        // A second copy is made only for a clip that has the later frame: with alsoAt 108, a clip
        // of 107 frames gets one copy, one of 108 gets two. The default 0 asks for none.
        if (clip && alsoAt > 1 && alsoAt <= clip->totalFrames()) {
            auto later = std::dynamic_pointer_cast<rt::Clip>(placement.create());
            if (later) later->gotoAndStop(alsoAt);
            keep(std::move(later));
        }
    }
    rt->drawAhead().want(std::move(wanted));
}

void GameApplication::dropScreenAhead() {
    screenAhead_.clear();
    if (auto rt = runtime()) rt->drawAhead().clear();
}

void GameApplication::frame4() {
    stop();
    drawGameScreenAhead();
}

// Builds by symbol name from the library instead of from the timeline; names the library does not
// have are skipped.
void GameApplication::drawGameScreenAhead() {
    auto rt = runtime();
    if (!rt || !rt->drawAhead().active()) return;
    screenAhead_.clear();
    std::vector<std::weak_ptr<rt::DisplayObject>> wanted;
    for (const auto& symbol : run().gameScreenAhead) {
        if (!rt->library().hasSymbol(symbol)) continue;
        auto copy = rt->library().build(symbol);
        wanted.push_back(copy);
        screenAhead_.push_back(std::move(copy));
    }
    rt->drawAhead().want(std::move(wanted));
}

void GameApplication::frame5() {
    titleBox("MAIN GAME");
    stop();
    screenAhead_.clear();
    auto& music = game::Game::musicPlayer();
    // Music that already plays goes on without a restart when the game screen is entered again.
    if (!music.isPlaying()) music.playMusic(newGameMusic());
}

void GameApplication::frame6() {
    titleBox("GAME OVER");
    stop();
    dropScreenAhead();
    auto& music = game::Game::musicPlayer();
    if (music.isPlaying()) music.stopMusic();
    // The drawn cursor of the game screen hid the system pointer.
    if (auto rt = runtime()) rt->mouse().show();
}

void GameApplication::resetForScreenChange() {
    InventoryAPI::resetInventory();
    GameAPI::resetGame();
}

// Without a root nothing is reset. The root is looked up again after the reset, and that reference
// holds it through the jump.
void GameApplication::gotoMainMenu() {
    if (!instance()) return;
    resetForScreenChange();
    if (auto root = instance()) root->gotoAndStop("menu");
}

void GameApplication::gotoIntro() {
    if (!instance()) return;
    resetForScreenChange();
    if (auto root = instance()) root->gotoAndStop("intro");
}

void GameApplication::gotoMainGame() {
    if (!instance()) return;
    hideBannerForGame();
    resetForScreenChange();
    if (auto root = instance()) root->gotoAndStop("game");
}

// No reset here, nor in gotoMoreGames: the inventory and the engine keep their state.
void GameApplication::gotoGameOver() {
    if (auto root = instance()) root->gotoAndStop("over");
}

void GameApplication::gotoMoreGames() {
    if (auto root = instance()) root->gotoAndStop("more");
}

void GameApplication::showProgress(double bytesLoaded, double bytesTotal) {
    if (auto root = instance()) root->progress(bytesLoaded, bytesTotal);
}

void GameApplication::progress(double bytesLoaded, double bytesTotal) {
    // Written as a negated comparison so that a NaN total is refused along with 0 and negative
    // ones.
    if (!receivingProgress_ || !(bytesTotal > 0)) return;
    if (!_stopped) {
        stop();
        _stopped = true;
    }
    const double percent = bytesLoaded * 100.0 / bytesTotal;
    // A NaN must not reach the cast to int below, where the conversion would be undefined.
    if (!std::isfinite(percent)) return;
    const double shown = std::floor(percent);
    // The preloader's frames 1 to 100 stand for the percentages; 0 shows its first frame.
    const int frame = static_cast<int>(std::clamp(std::floor(percent + 0.5), 1.0, 100.0));
    auto prel = child<rt::Clip>("prel");
    if (prel) prel->gotoAndPlay(frame);
    game::debugLog(rt::formatNumber(bytesLoaded) + "/" + rt::formatNumber(bytesTotal) + " (" +
                   rt::formatNumber(shown) + "%)");
    if (bytesLoaded >= bytesTotal) {
        // Later reports are ignored from here on, so the menu's art is asked for once.
        receivingProgress_ = false;
        if (auto p = child<rt::Clip>("prel")) p->gotoAndPlay(100);
        game::debugLog("[%] LOADING COMPLETE");
        drawScreenAhead(kMenuFrame);
    }
}

}  // namespace mayday
