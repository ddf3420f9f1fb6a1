#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Config.h"
#include "display/Clip.h"

namespace rt {
class Sound;
}  // namespace rt

namespace mayday {

// The application root: one screen per frame (1 preloader, 2 class export, 3 "menu",
// 4 "intro", 5 "game", 6 "over", later "more"). Screen changes go through the class-wide
// goto operations, which reset the inventory and the scene engine first.
class GameApplication : public rt::Clip {
  public:
    static constexpr double screen_w = 640;
    static constexpr double screen_h = 480;

    // Makes a new instance of the library sound GameMusic, which the game screen starts.
    using MusicFactory = std::function<std::shared_ptr<const rt::Sound>()>;

    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::string helplink;
        std::string hostsite;
        std::string gamename;
        bool linksout = true;
        std::weak_ptr<GameApplication> instance;
        LinkSettings configured;
        MusicFactory gameMusic;
        std::vector<std::string> gameScreenAhead;
    };

    // Settings of the walkthrough link, set on frame 1 from the configuration.
    static std::string& helplink() { return run().helplink; }
    static std::string& hostsite() { return run().hostsite; }
    static std::string& gamename() { return run().gamename; }
    static bool& linksout() { return run().linksout; }

    GameApplication();

    // The root while it exists; null before it is made and after it is gone.
    static std::shared_ptr<GameApplication> instance() { return run().instance.lock(); }

    // The values that frame 1 puts into the link settings. Call before the root starts.
    static void configure(const LinkSettings& links) { run().configured = links; }

    static void setGameMusic(MusicFactory make) { run().gameMusic = std::move(make); }
    // Symbols of the game screen's first sight that a window draws ahead while the intro
    // plays: copies of them are built, not created (no script runs, no class is set up), so
    // only symbols whose classes do nothing when built belong here.
    static void setGameScreenAhead(std::vector<std::string> symbols) {
        run().gameScreenAhead = std::move(symbols);
    }

    static void gotoMainMenu();
    static void gotoIntro();
    static void gotoMainGame();
    static void gotoGameOver();
    static void gotoMoreGames();

    // A loading-progress report. Ignored without a root, with a total of 0 or less, and after
    // the report that completed loading.
    static void showProgress(double bytesLoaded, double bytesTotal);

    bool stopped() const { return _stopped; }

  protected:
    // The rest of construction, once the root can be referenced: it records itself and makes
    // the start-up calls.
    void owned() override;

  private:
    // The current session's part (defined with Session).
    static RunState& run();

    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();

    // A new instance of the library sound GameMusic.
    std::shared_ptr<const rt::Sound> newGameMusic();
    void progress(double bytesLoaded, double bytesTotal);
    static void resetForScreenChange();
    // Has the window draw ahead, while it idles, the art of the screen on root frame `frame`
    // (the menu while the preloader plays out, the intro while the menu waits), from copies of
    // what that frame places; with `alsoAt`, from copies at that frame of their own too (the
    // intro's art that comes later), so that the screen's first frames draw none.
    void drawScreenAhead(int frame, int alsoAt = 0);
    void dropScreenAhead();
    // Copies of the game screen's first sight (see setGameScreenAhead), drawn ahead.
    void drawGameScreenAhead();

    // The services hub attaches its start-up calls here (ads, device detection).
    void servicesStartup();
    // The services hub attaches the menu banner request here.
    void menuBanner();
    // The services hub attaches the hiding of the active ad banner here.
    static void hideBannerForGame();

    bool _stopped = false;
    bool receivingProgress_ = true;
    std::vector<std::shared_ptr<rt::DisplayObject>> screenAhead_;
};

}  // namespace mayday
