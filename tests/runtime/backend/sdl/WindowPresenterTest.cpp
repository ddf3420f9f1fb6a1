#include "backend/sdl/WindowPresenter.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Runtime.h"
#include "display/ArtSource.h"
#include "display/Shape.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "services/SimulatedServices.h"

// Last: the X headers define names (None, Bool) that the others use.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kW = 320, kH = 240;

// A window on the X display, its presenter, and a connection of the test's own to read back
// what the server shows (and to hold the server, so that copies stay unfinished).
class WindowPresenter : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // As the game's window: the system's framebuffer, not one through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("presenter", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        xid_ = info.info.x11.window;
        own_ = XOpenDisplay(display);
        ASSERT_NE(own_, nullptr);
        rt_->stage().setStageSize(kW, kH);
        box_ = std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{0, 0, 40, 30}, 0xffd02020));
        rt_->stage().addChild(std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{0, 0, kW, kH}, 0xff203060)));
        rt_->stage().addChild(box_);
    }
    void TearDown() override {
        presenter_.reset();
        if (own_) XCloseDisplay(own_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("MAYDAY_NO_SHARED_FRAMES");
    }

    void open() {
        presenter_ = std::make_unique<rt::WindowPresenter>(window_);
        std::string error;
        ASSERT_TRUE(presenter_->resize(kW, kH, error)) << error;
        ASSERT_EQ(presenter_->width(), kW);
        ASSERT_EQ(presenter_->height(), kH);
    }

    void frame(double x, double y) {
        box_->setPosition(x, y);
        presenter_->present(renderer_, rt_->stage());
    }

    // The server's copies wait while it serves only this connection.
    void hold() {
        XGrabServer(own_);
        XSync(own_, False);
    }
    void release() {
        XUngrabServer(own_);
        XSync(own_, False);
    }

    // The pixels the window shows against a fresh drawing of the stage; the first difference.
    std::string differenceFromStage() {
        presenter_->finish();
        XSync(own_, False);
        XImage* shown = XGetImage(own_, xid_, 0, 0, kW, kH, AllPlanes, ZPixmap);
        if (!shown) return "the window cannot be read back";
        rendertest::Surface want(kW, kH, CAIRO_FORMAT_RGB24);
        rt::Renderer fresh;
        fresh.render(rt_->stage(), want.s);
        std::string diff;
        for (int y = 0; y < kH && diff.empty(); ++y)
            for (int x = 0; x < kW && diff.empty(); ++x) {
                std::uint32_t got = XGetPixel(shown, x, y) & 0xffffff;
                std::uint32_t expected = want.at(x, y) & 0xffffff;
                if (got != expected)
                    diff = "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                           std::to_string(got) + " instead of " + std::to_string(expected);
            }
        XDestroyImage(shown);
        return diff;
    }

    std::shared_ptr<rt::Runtime> rt_ = rt::Runtime::create(rt::SimulatedServices::make);
    std::shared_ptr<rt::Shape> box_;
    SDL_Window* window_ = nullptr;
    ::Window xid_ = 0;
    Display* own_ = nullptr;
    rt::Renderer renderer_;
    std::unique_ptr<rt::WindowPresenter> presenter_;
};

// Frames presented while the server has not copied the last one go to the other image, which
// holds an older frame (or nothing yet). Each step leaves the window showing exactly the stage.
TEST_F(WindowPresenter, FramesDrawnWhileTheServerCopiesShowTheStage) {
    open();
    ASSERT_TRUE(presenter_->sharedImages());
    frame(10, 10);
    EXPECT_EQ(differenceFromStage(), "");
    // Two frames while the first copy waits: the second is drawn on the other image.
    hold();
    frame(60, 40);
    frame(10, 10);  // back where the first image has it
    release();
    EXPECT_EQ(differenceFromStage(), "");
    // The first image is now two moves behind; the box ends at a third place.
    frame(150, 100);
    hold();
    frame(200, 150);
    frame(150, 100);
    release();
    EXPECT_EQ(differenceFromStage(), "");
    // Nothing changes: nothing is presented, whichever image is free.
    hold();
    EXPECT_TRUE(presenter_->present(renderer_, rt_->stage()).empty());
    release();
    frame(0, 0);
    EXPECT_EQ(differenceFromStage(), "");
}

// The second image holds memory only while the server lags: once the server has copied it and
// frames have gone to the first image alone for a while, the second's pages are given back, and
// the window still shows the stage when the second serves again.
TEST_F(WindowPresenter, SecondImageIsGivenBackOnceTheServerCatchesUp) {
    constexpr int quiet = rt::WindowPresenter::kQuietPresentsBeforeGivingBack;
    open();
    ASSERT_TRUE(presenter_->sharedImages());
    frame(10, 10);
    EXPECT_EQ(presenter_->sharedImagesHeld(), 1);
    // The first frame while the server is held goes to the first image, whose copy then waits.
    hold();
    frame(60, 40);
    frame(20, 50);
    EXPECT_EQ(presenter_->sharedImagesHeld(), 2);
    release();
    presenter_->finish();
    // Kept while it may soon be needed again, given back after that.
    for (int i = 1; i < quiet; ++i) {
        frame(100 + i % 7, 80);
        presenter_->finish();
    }
    EXPECT_EQ(presenter_->sharedImagesHeld(), 2);
    frame(100, 80);
    EXPECT_EQ(presenter_->sharedImagesHeld(), 1);
    EXPECT_EQ(differenceFromStage(), "");
    // Drawn again after its pages went: the second image starts from nothing.
    hold();
    frame(150, 100);
    frame(30, 20);
    release();
    EXPECT_EQ(presenter_->sharedImagesHeld(), 2);
    EXPECT_EQ(differenceFromStage(), "");
    presenter_->finish();
    for (int i = 0; i < quiet; ++i) {
        frame(i % 5, 0);
        presenter_->finish();
    }
    EXPECT_EQ(presenter_->sharedImagesHeld(), 1);
    EXPECT_EQ(differenceFromStage(), "");
}

// Without the shared images (as where the server is elsewhere) SDL's surface shows the same.
TEST_F(WindowPresenter, SdlSurfaceWhenSharedImagesAreTurnedOff) {
    setenv("MAYDAY_NO_SHARED_FRAMES", "1", 1);
    open();
    EXPECT_FALSE(presenter_->sharedImages());
    frame(10, 10);
    frame(60, 40);
    EXPECT_EQ(differenceFromStage(), "");
}

}  // namespace
