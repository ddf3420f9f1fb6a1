#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/StageMapping.h"

struct SDL_Window;
struct SDL_Surface;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class Renderer;
class Stage;

// Draws the frames of one window and hands them to the display server. On an X server that
// can share memory with this process, two images take turns: a frame is drawn into one the
// server is not reading, and a present does not wait for the server's copy, which runs while
// the next frame is drawn. When the last copy is done by the next frame (the game waits for its
// tick far longer than the copy takes), the first image is drawn again, and the second one's
// memory, once the server is done with it, is given back. Elsewhere SDL's window surface is drawn,
// presented and waited for.
class WindowPresenter {
  public:
    // Presents into the first shared image, with the second unused, before the second's pages
    // are given back: two seconds at 24 frames a second.
    static constexpr int kQuietPresentsBeforeGivingBack = 48;

    explicit WindowPresenter(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Frames for a window that really has `width` x `height` window units (what the display
    // server says, which may differ from SDL's own figure). False, with the reason in `error`,
    // when there is nothing to draw into.
    bool resize(int width, int height, std::string& error);
    // The frame's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws what changed with `renderer` and presents it: the rectangles presented (none when
    // nothing changed).
    std::vector<PixelRect> present(Renderer& renderer, Stage& stage);
    // Waits until the server has copied every frame presented.
    void finish();

    // Whether the frames go through the two shared images (else SDL's window surface).
    bool sharedImages() const { return shared_ != nullptr; }
    // How many of the shared images hold memory: the second one only while the server is slow
    // to copy the first.
    int sharedImagesHeld() const;

  private:
    class SharedImages;
    void releaseSurface();
    bool acquireSurface(int width, int height, std::string& error);

    SDL_Window* window_;
    std::unique_ptr<SharedImages> shared_;
    bool triedShared_ = false;
    // SDL's window surface, where no shared images can be had.
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* staging_ = nullptr;
    cairo_surface_t* cairo_ = nullptr;
    bool locked_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace rt
