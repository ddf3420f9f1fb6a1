#include "backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Runtime.h"
#include "art/RasterCache.h"
#include "backend/sdl/RealWindowSize.h"
#include "backend/sdl/WindowPresenter.h"
#include "display/Clip.h"
#include "event/KeyCodes.h"
#include "log/DebugLog.h"
#include "log/FrameLog.h"
#include "render/Renderer.h"
#include "system/Folders.h"

namespace rt {

namespace {

// A stall (a dragged window, a debugger) is not caught up tick by tick.
constexpr double kMaxLagMs = 250;

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Starts SDL's video with a driver that shows something: the one SDL_VIDEODRIVER names, else
// x11 or wayland. Left to itself SDL falls back to its off-screen driver when no display can be
// reached, and the game would run on, invisible. False with the reason in `error`.
bool startVideo(std::string& error) {
    std::string asked = environment("SDL_VIDEODRIVER");
    // Wayland is tried where a compositor can be: without a runtime folder libwayland only
    // complains on standard error.
    std::string drivers = asked;
    if (drivers.empty())
        drivers = environment("WAYLAND_DISPLAY").empty() && environment("XDG_RUNTIME_DIR").empty()
                      ? "x11"
                      : "x11,wayland";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    // The window surface must be the system's own framebuffer: the accelerated one goes
    // through OpenGL, which is software (and ten times slower) on machines without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    if (!asked.empty()) {
        error = "cannot open a window with SDL_VIDEODRIVER=" + asked + ": " + SDL_GetError();
    } else {
        auto shown = [](const char* name) {
            std::string v = environment(name);
            return std::string(name) + (v.empty() ? " unset" : "=\"" + v + "\"");
        };
        error = "no display to open a window on (" + shown("DISPLAY") + ", " +
                shown("WAYLAND_DISPLAY") + "); --headless runs without a window";
    }
    return false;
}

std::string keyNameOf(const SDL_Keysym& k) {
    switch (k.scancode) {
        case SDL_SCANCODE_AC_HOME:
            return "home";
        case SDL_SCANCODE_MENU:
            return "menu";
        case SDL_SCANCODE_AC_SEARCH:
            return "search";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "enter";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(k.sym);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

class SdlWindow {
  public:
    SdlWindow(Runtime& runtime, const WindowOptions& options)
        : runtime_(runtime), options_(options) {}
    ~SdlWindow() {
        presenter_.reset();
        if (hand_) SDL_FreeCursor(hand_);
        if (arrow_) SDL_FreeCursor(arrow_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window; false (with a message on standard error) when none can be opened.
    bool open() {
        std::string error;
        if (!startVideo(error)) {
            DebugLog::warn(error);
            return false;
        }
        started_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ =
            SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height), flags);
        if (!window_) {
            DebugLog::warn(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        windowedWidth_ = std::max(1, options_.width);
        windowedHeight_ = std::max(1, options_.height);
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        shotDir_ = options_.screenshotDir.empty() ? picturesFolder() : options_.screenshotDir;
        presenter_ = std::make_unique<WindowPresenter>(window_);
        runtime_.drawAhead().setActive(true);
        // MAYDAY_DRAW_AHEAD_HERE=1 draws ahead on this thread, between frames (to compare).
        if (environment("MAYDAY_DRAW_AHEAD_HERE") != "1") {
            // A raster drawn in the background wakes the loop, which keeps it and hands out
            // the next; the event itself is ignored.
            Uint32 drawn = SDL_RegisterEvents(1);
            if (drawn != static_cast<Uint32>(-1))
                runtime_.drawAhead().drawInBackground([drawn] {
                    SDL_Event e{};
                    e.type = drawn;
                    SDL_PushEvent(&e);
                });
        }
        if (!acquireSurface()) return false;
        clockBase_ = static_cast<double>(SDL_GetTicks64()) - runtime_.scheduler().now();
        if (FrameLog::on()) woke_ = FrameLog::now();
        // SDL holds off the screen saver by default; the app's keep-awake setting decides.
        runtime_.app().setKeepAwakeHandler([](bool on) {
            if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
            if (on)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        });
        return true;
    }

    int run() {
        if (!open()) return 1;
        while (!runtime_.app().exiting()) {
            double due = runtime_.scheduler().nextDue();
            double wait = std::isfinite(due) ? due - realNow() : 1000.0;
            waitForEvents(wait);
            if (runtime_.app().exiting()) break;
            // Completion reports wait here for the game thread (the mixer wakes the loop).
            runtime_.mixer().pump();
            double tickDue = runtime_.scheduler().nextTickTime();
            advanceClock();
            if (options_.onPass) options_.onPass();
            updateCursor();
            placeDrawnCursor(runtime_.scheduler().nextTickTime() != tickDue);
            present();
            drawAheadUntil(runtime_.scheduler().nextDue());
        }
        return 0;
    }

    // A script drives the clock: show what it did so far, then wait until real time reaches
    // `time`. Input from the real pointer and keys is left out, so the run stays the script's.
    void pace(double time) {
        if (!window_) return;
        scripted_ = true;
        updateCursor();
        present();
        while (!runtime_.app().exiting()) {
            drawAheadUntil(time);
            double wait = time - realNow();
            if (wait <= 0) break;
            waitForEvents(wait);
            runtime_.mixer().pump();
            present();
        }
        // A script that outruns the clock (a stall) does not make the window race to catch up.
        if (realNow() - time > kMaxLagMs) clockBase_ += realNow() - time;
        if (FrameLog::on()) woke_ = FrameLog::now();
    }

  private:
    // Draws art ahead of need, a raster at a time, while the clock is short of `due` by more
    // than a raster is likely to take and no input waits. In the background this only hands
    // out a raster and keeps the one drawn; the loop comes back when it is.
    void drawAheadUntil(double due) {
        constexpr double kSpareMs = 12;
        DrawAhead& ahead = runtime_.drawAhead();
        Library& library = runtime_.library();
        auto room = [&](std::size_t bytes) { return library.aheadHasRoomFor(bytes); };
        while (ahead.pending() && !ahead.drawing() &&
               (!std::isfinite(due) || due - realNow() > kSpareMs) &&
               !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            ahead.step(renderer_, runtime_.stage(), room);
    }

    void waitForEvents(double ms) {
        SDL_Event e;
        int timeout = static_cast<int>(std::clamp(std::ceil(ms), 0.0, 1000.0));
        if (SDL_WaitEventTimeout(&e, timeout)) {
            handle(e);
            while (!runtime_.app().exiting() && SDL_PollEvent(&e)) handle(e);
        }
        if (FrameLog::on()) woke_ = FrameLog::now();
    }

    double realNow() const { return static_cast<double>(SDL_GetTicks64()) - clockBase_; }

    void advanceClock() {
        Scheduler& s = runtime_.scheduler();
        double now = realNow();
        if (now - s.now() > kMaxLagMs) {
            clockBase_ += now - s.now() - 1000.0 / std::max(1.0, runtime_.stage().frameRate());
            now = realNow();
        }
        if (now > s.now()) s.advanceTo(now);
    }

    bool acquireSurface() {
        // Only the part of the window that the display server really gives it is drawn and
        // captured.
        realSize(windowWidth_, windowHeight_);
        std::string error;
        if (!presenter_->resize(windowWidth_, windowHeight_, error)) {
            DebugLog::warn(error);
            return false;
        }
        drawWidth_ = presenter_->width();
        drawHeight_ = presenter_->height();
        renderer_.reset();
        runtime_.library().setCacheBudget(RasterCache::budgetForFrame(drawWidth_, drawHeight_));
        runtime_.capture().setSize(drawWidth_, drawHeight_);
        return true;
    }

    // The window's size as the display server has it. SDL's own figure follows a full-screen
    // request at once, even when no window manager carries it out and the window keeps its
    // size; a game drawn at SDL's figure would show only its top left corner.
    void realSize(int& w, int& h) const {
        if (!realWindowSize(window_, w, h)) SDL_GetWindowSize(window_, &w, &h);
    }

    void present() {
        if (!presenter_) return;
        Uint64 begin = SDL_GetPerformanceCounter();
        if (presenter_->present(renderer_, runtime_.stage()).empty()) return;
        double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
        runtime_.fpsOverlay().noteFrameTime(ms);
        runtime_.drawAhead().renew();
        if (FrameLog::on()) {
            // Stamped once on screen, as a player would see it.
            presenter_->finish();
            FrameLog::frame(woke_, runtime_.scheduler().now(), screenLabel());
        }
    }

    // The label of the application root's frame (the stage's first child), as the game names
    // its screens.
    std::string screenLabel() const {
        const auto& children = runtime_.stage().children();
        auto* root = children.empty() ? nullptr : dynamic_cast<const Clip*>(children.front().get());
        return root ? root->currentLabel() : "";
    }

    // Window coordinates to stage units (the inverse of the letterbox mapping).
    Point toStage(double wx, double wy) const {
        int ww = std::max(1, windowWidth_), wh = std::max(1, windowHeight_);
        Point device{wx * drawWidth_ / ww, wy * drawHeight_ / wh};
        return stageToDevice(runtime_.stage(), drawWidth_, drawHeight_).inverted().apply(device);
    }

    // Follows the real pointer, scripted runs included: the system pointer shows wherever the
    // drawn one cannot (the drawn cursor lives on the stage, not in the bars beside it).
    void notePointer(Point stagePoint) {
        const Stage& stage = runtime_.stage();
        overStage_ = stagePoint.x >= 0 && stagePoint.y >= 0 && stagePoint.x < stage.stageWidth() &&
                     stagePoint.y < stage.stageHeight();
    }

    // The drawn cursor follows the pointer on the display tick, as the game moves it; between
    // ticks the window shows it at the pointer, so that it does not lag by up to a tick.
    void placeDrawnCursor(bool ticked) {
        if (ticked) {
            renderer_.clearSprite();
            pointerMoved_ = false;
        }
        if (!pointerMoved_) return;
        auto cursor = runtime_.mouse().drawnCursor();
        if (!cursor || runtime_.mouse().visible() || !cursor->visible() || !cursor->stage()) {
            renderer_.clearSprite();
            return;
        }
        renderer_.placeSprite(cursor, runtime_.pointer().position());
    }

    void handle(const SDL_Event& e) {
        Pointer& pointer = runtime_.pointer();
        if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID)
            notePointer(toStage(e.motion.x, e.motion.y));
        if (scripted_) {
            bool own = e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && isWindowKey(e.key.keysym)) ||
                       (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                        e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                        e.window.event != SDL_WINDOWEVENT_LEAVE);
            if (!own) return;
        }
        switch (e.type) {
            case SDL_QUIT:
                runtime_.app().requestExit();
                break;
            case SDL_WINDOWEVENT:
                handleWindow(e.window);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger reports itself
                moveTo(toStage(e.motion.x, e.motion.y));
                pointerMoved_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                moveTo(toStage(e.button.x, e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer.press();
                else
                    pointer.release();
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                handleFinger(e.tfinger);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) handleKey(e.key.keysym);
                break;
            case SDL_KEYUP:
                // Space is the one key the game watches being held.
                if (e.key.keysym.scancode == SDL_SCANCODE_SPACE)
                    runtime_.app().keyUp(*keyCodeOf("space"), "space");
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setActive(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setActive(true);
                break;
            default:
                break;
        }
    }

    void moveTo(Point p) {
        Pointer& pointer = runtime_.pointer();
        Point now = pointer.position();
        if (runtime_.stage().mouseInside() && now.x == p.x && now.y == p.y) return;
        pointer.moveTo(p.x, p.y);
    }

    void handleFinger(const SDL_TouchFingerEvent& f) {
        Pointer& pointer = runtime_.pointer();
        // Every finger counts (two show the hotspots); only the first one is the pointer.
        if (f.type == SDL_FINGERDOWN) fingers_.insert(f.fingerId);
        if (f.type == SDL_FINGERUP) fingers_.erase(f.fingerId);
        runtime_.app().setTouchCount(static_cast<int>(fingers_.size()));
        if (finger_ && f.fingerId != *finger_) return;
        Point p = toStage(f.x * windowWidth_, f.y * windowHeight_);
        if (f.type == SDL_FINGERDOWN) {
            if (finger_) return;
            finger_ = f.fingerId;
            touchBefore_ = pointer.touchMode();
            pointer.setTouchMode(true);
            moveTo(p);
            pointer.press();
        } else if (f.type == SDL_FINGERMOTION) {
            if (finger_) moveTo(p);
        } else {
            moveTo(p);
            pointer.release();
            pointer.setTouchMode(touchBefore_);
            finger_.reset();
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                acquireSurface();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                renderer_.reset();
                break;
            case SDL_WINDOWEVENT_LEAVE:
                overStage_ = false;
                runtime_.pointer().leave();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setActive(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                setActive(true);
                break;
            default:
                break;
        }
    }

    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        if (active)
            runtime_.app().activate();
        else
            runtime_.app().deactivate();
    }

    static bool isWindowKey(const SDL_Keysym& k) {
        return k.scancode == SDL_SCANCODE_F11 || k.scancode == SDL_SCANCODE_F12;
    }

    void handleKey(const SDL_Keysym& k) {
        if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK) {
            runtime_.app().pressKey(KeyboardEvent::BACK, "back");
            return;
        }
        if (k.scancode == SDL_SCANCODE_F11) {
            toggleFullscreen();
            return;
        }
        if (k.scancode == SDL_SCANCODE_F12) {
            writeScreenshot();
            return;
        }
        std::string name = keyNameOf(k);
        const bool shift = (k.mod & KMOD_SHIFT) != 0;
        if (k.scancode == SDL_SCANCODE_SPACE)
            runtime_.app().keyDown(*keyCodeOf("space"), "space", shift);
        else if (auto code = keyCodeOf(name))
            runtime_.app().pressKey(*code, name, shift);
    }

    void toggleFullscreen() {
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(window_, 0);
            // Without a window manager SDL keeps the full-screen size as the window's own:
            // going back means asking for the size from before.
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        } else {
            windowedWidth_ = windowWidth_;
            windowedHeight_ = windowHeight_;
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        // A window manager resizes the window later (SIZE_CHANGED reads the size again); until
        // then, and without one, the drawing keeps to what the window really is.
        acquireSurface();
    }

    // A numbered PNG in the screenshot folder, never over an earlier one. The stage says for
    // a moment where it went (or why not); that notice is not in the next picture, while
    // another one (a link no browser opened) is, as the player sees it.
    void writeScreenshot() {
        auto& notice = runtime_.notice();
        if (!shotNotice_.empty() && notice.text() == shotNotice_) notice.clear();
        std::string why;
        std::string path = writeUnused(
            shotDir_, "mayday", nextShot_,
            [this](int fd) { return runtime_.capture().writeTo(fd); }, why);
        if (path.empty()) {
            DebugLog::warn("cannot write a screenshot in \"" + shotDir_ + "\": " + why);
            shotNotice_ = "No screenshot: " + shownPath(shotDir_) + " cannot be written.";
        } else {
            DebugLog::warn("screenshot " + path);
            shotNotice_ = "Screenshot saved: " + shownPath(path);
        }
        notice.show(shotNotice_);
    }

    void updateCursor() {
        // The game hides the system pointer to draw its own, but only on the stage.
        bool visible = runtime_.mouse().visible() || !overStage_;
        if (visible != cursorShown_) {
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
            cursorShown_ = visible;
        }
        SDL_Cursor* want = runtime_.pointer().handCursor() ? hand_ : arrow_;
        if (want && want != current_) {
            SDL_SetCursor(want);
            current_ = want;
        }
    }

    Runtime& runtime_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPresenter> presenter_;
    bool started_ = false;
    Renderer renderer_;
    double clockBase_ = 0;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* current_ = nullptr;
    bool cursorShown_ = true;
    bool overStage_ = true;
    int windowWidth_ = 1, windowHeight_ = 1;  // the real size, in window coordinates
    int drawWidth_ = 1, drawHeight_ = 1;      // the part of the surface drawn, in pixels
    int windowedWidth_ = 640, windowedHeight_ = 480;
    std::string shotDir_;
    int nextShot_ = 1;
    std::string shotNotice_;  // what the last screenshot said on the stage
    bool active_ = true;
    bool scripted_ = false;
    bool pointerMoved_ = false;  // since the last display tick
    double woke_ = 0;            // when the loop last woke, for the frame log
    std::optional<SDL_FingerID> finger_;
    std::set<SDL_FingerID> fingers_;
    bool touchBefore_ = false;
};

}  // namespace

std::string windowUnavailable() {
    std::string error;
    if (!startVideo(error)) return error;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return "";
}

int runWindow(Runtime& runtime, const WindowOptions& options) {
    SdlWindow window(runtime, options);
    return window.run();
}

std::function<void(double)> openScriptWindow(Runtime& runtime, const WindowOptions& options) {
    auto window = std::make_shared<SdlWindow>(runtime, options);
    if (!window->open()) return nullptr;
    return [window](double time) { window->pace(time); };
}

}  // namespace rt
