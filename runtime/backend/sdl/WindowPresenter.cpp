#include "backend/sdl/WindowPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "display/Stage.h"
#include "render/Renderer.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#endif

namespace rt {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib reports a failed request to one handler for the whole process; attaching a segment is
// the one request here that may fail (a server on another machine), so the handler is swapped
// around it and the failure noted.
bool& attachFailed() {
    thread_local bool failed = false;
    return failed;
}

int noteAttachError(Display*, XErrorEvent*) {
    attachFailed() = true;
    return 0;
}

}  // namespace

class WindowPresenter::SharedImages {
  public:
    // Null, with the reason in `why`, when the window is not on an X server that can share
    // memory with this process in the window's pixel format.
    static std::unique_ptr<SharedImages> open(SDL_Window* window, std::string& why) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
            why = "not an X window";
            return nullptr;
        }
        auto s = std::unique_ptr<SharedImages>(new SharedImages());
        // A connection of its own: the completion reports come to it and not to SDL's loop.
        s->display_ = XOpenDisplay(DisplayString(info.info.x11.display));
        if (!s->display_) {
            why = "cannot reach the X server a second time";
            return nullptr;
        }
        if (!XShmQueryExtension(s->display_)) {
            why = "the X server does not share memory";
            return nullptr;
        }
        s->window_ = info.info.x11.window;
        XWindowAttributes a;
        if (!XGetWindowAttributes(s->display_, s->window_, &a)) {
            why = "the window's attributes cannot be read";
            return nullptr;
        }
        // Cairo's RGB24: 32 bits a pixel, red in bits 16-23, laid out as this machine's words.
        Visual* v = a.visual;
        if (a.depth != 24 || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
            v->blue_mask != 0xff ||
            ImageByteOrder(s->display_) !=
                (std::endian::native == std::endian::little ? LSBFirst : MSBFirst)) {
            why = "the window's pixels are not 32-bit RGB";
            return nullptr;
        }
        s->visual_ = v;
        s->depth_ = a.depth;
        s->gc_ = XCreateGC(s->display_, s->window_, 0, nullptr);
        s->completion_ = XShmGetEventBase(s->display_) + ShmCompletion;
        return s;
    }

    ~SharedImages() {
        if (!display_) return;
        release();
        if (gc_) XFreeGC(display_, gc_);
        XCloseDisplay(display_);
    }

    bool resize(int width, int height, std::string& why) {
        release();
        for (auto& im : images_) {
            im.image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap,
                                       nullptr, &im.info, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height));
            if (!im.image || im.image->bits_per_pixel != 32) {
                why = "no shared image of " + std::to_string(width) + "x" + std::to_string(height);
                release();
                return false;
            }
            // The pages are the system's to hand out when first written: an image never drawn
            // into costs no memory.
            std::size_t bytes = static_cast<std::size_t>(im.image->bytes_per_line) *
                                static_cast<std::size_t>(height);
            im.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            if (im.info.shmid < 0) {
                why = "no shared memory for a frame";
                release();
                return false;
            }
            void* at = shmat(im.info.shmid, nullptr, 0);
            if (at == reinterpret_cast<void*>(-1)) {
                shmctl(im.info.shmid, IPC_RMID, nullptr);
                im.info.shmid = -1;
                why = "no shared memory for a frame";
                release();
                return false;
            }
            im.info.shmaddr = im.image->data = static_cast<char*>(at);
            im.bytes = bytes;
            im.info.readOnly = False;
            attachFailed() = false;
            XSync(display_, False);
            auto before = XSetErrorHandler(noteAttachError);
            XShmAttach(display_, &im.info);
            XSync(display_, False);
            XSetErrorHandler(before);
            // Gone when both sides detach, however the process ends.
            shmctl(im.info.shmid, IPC_RMID, nullptr);
            im.attached = !attachFailed();
            if (!im.attached) {
                why = "the X server cannot attach this process's memory";
                release();
                return false;
            }
            im.cairo = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(im.image->data), CAIRO_FORMAT_RGB24, width, height,
                im.image->bytes_per_line);
            if (cairo_surface_status(im.cairo) != CAIRO_STATUS_SUCCESS) {
                why = "cannot draw into a shared image";
                release();
                return false;
            }
        }
        last_ = 0;
        return true;
    }

    std::vector<PixelRect> present(Renderer& renderer, Stage& stage) {
        readReports(nullptr);
        // The first image when the server is done with it; else the second. What an image held
        // before does not matter: the renderer draws every rectangle it returns whole, from the
        // background up, and only those are copied to the window.
        int pick = images_[0].pending == 0 ? 0 : 1;
        Image& im = images_[static_cast<std::size_t>(pick)];
        if (im.pending > 0) readReports(&im);
        // The second image serves only while the server is slow to copy: once it has gone
        // unused for a while, its pages go back to the system (a frame's worth of memory) until
        // it is needed. Not at once: a moving pointer presents often enough to need it every
        // few frames, and faulting its pages in again each time would cost more than the copy.
        if (pick == 1)
            quietPresents_ = 0;
        else if (++quietPresents_ >= kQuietPresentsBeforeGivingBack)
            giveBack(images_[1]);
        std::vector<PixelRect> dirty = renderer.render(stage, im.cairo);
        if (dirty.empty()) return dirty;
        im.written = true;
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            const PixelRect& r = dirty[i];
            // Only the last copy reports its end: the server copies in order.
            XShmPutImage(display_, window_, gc_, im.image, r.x, r.y, r.x, r.y,
                         static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                         i + 1 == dirty.size() ? True : False);
        }
        ++im.pending;
        XFlush(display_);
        last_ = pick;
        return dirty;
    }

    void finish() {
        for (auto& im : images_)
            if (im.pending > 0) readReports(&im);
    }

    int imagesHeld() const {
        return static_cast<int>(std::count_if(images_.begin(), images_.end(),
                                              [](const Image& im) { return im.written; }));
    }

  private:
    struct Image {
        XShmSegmentInfo info{};
        XImage* image = nullptr;
        cairo_surface_t* cairo = nullptr;
        bool attached = false;
        int pending = 0;       // presents the server has not finished copying
        bool written = false;  // drawn into since its pages were last given back
        std::size_t bytes = 0;
    };

    // Punches the image's pages out of the segment (for the server's mapping too), so they are
    // nobody's memory until written again; the next drawing finds zeros, which does not matter.
    static void giveBack(Image& im) {
        if (!im.written || im.pending > 0 || !im.info.shmaddr) return;
        if (madvise(im.info.shmaddr, im.bytes, MADV_REMOVE) == 0) im.written = false;
    }

    SharedImages() = default;

    // Takes in the completion reports that have arrived; with `until`, waits for that image's
    // last one. A server that stops answering is not waited for beyond a few seconds: the
    // worst is a torn frame.
    void readReports(Image* until) {
        constexpr int kPatienceMs = 3000;
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type != completion_) continue;
                auto& done = reinterpret_cast<XShmCompletionEvent&>(e);
                for (auto& im : images_)
                    if (im.image && im.info.shmseg == done.shmseg && im.pending > 0) --im.pending;
            }
            if (!until || until->pending == 0) return;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&p, 1, kPatienceMs) <= 0) {
                until->pending = 0;
                return;
            }
        }
    }

    void release() {
        finish();
        for (auto& im : images_) {
            if (im.cairo) cairo_surface_destroy(im.cairo);
            im.cairo = nullptr;
            if (im.attached) XShmDetach(display_, &im.info);
            im.attached = false;
            if (im.image) XDestroyImage(im.image);  // the pixels are the segment's, not freed here
            im.image = nullptr;
            if (im.info.shmaddr) shmdt(im.info.shmaddr);
            im.info = XShmSegmentInfo{};
            im.info.shmid = -1;
            im.pending = 0;
            im.written = false;
            im.bytes = 0;
        }
        XSync(display_, False);
    }

    Display* display_ = nullptr;
    ::Window window_ = 0;
    GC gc_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    int completion_ = 0;
    std::array<Image, 2> images_;
    int last_ = 0;
    int quietPresents_ = 0;  // presents into the first image since the second was drawn
};

#else

// Without X11 support in SDL there are no shared images.
class WindowPresenter::SharedImages {
  public:
    static std::unique_ptr<SharedImages> open(SDL_Window*, std::string& why) {
        why = "not an X window";
        return nullptr;
    }
    bool resize(int, int, std::string&) { return false; }
    std::vector<PixelRect> present(Renderer&, Stage&) { return {}; }
    void finish() {}
    int imagesHeld() const { return 0; }
};

#endif

WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window) {}

WindowPresenter::~WindowPresenter() {
    shared_.reset();
    releaseSurface();
}

int WindowPresenter::sharedImagesHeld() const {
    return shared_ ? shared_->imagesHeld() : 0;
}

bool WindowPresenter::resize(int width, int height, std::string& error) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (!triedShared_) {
        triedShared_ = true;
        std::string why;
        // MAYDAY_NO_SHARED_FRAMES=1 draws through SDL's window surface (for comparing the two).
        const char* off = std::getenv("MAYDAY_NO_SHARED_FRAMES");
        if (!(off && *off && std::string(off) != "0")) shared_ = SharedImages::open(window_, why);
    }
    if (shared_) {
        std::string why;
        if (shared_->resize(width, height, why)) {
            width_ = width;
            height_ = height;
            return true;
        }
        // Once the server refuses, SDL's surface serves from then on.
        shared_.reset();
    }
    return acquireSurface(width, height, error);
}

bool WindowPresenter::acquireSurface(int width, int height, std::string& error) {
    releaseSurface();
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        error = std::string("no window surface: ") + SDL_GetError();
        return false;
    }
    // Only the part of the surface that the window really has is drawn.
    int sdlWidth = 1, sdlHeight = 1;
    SDL_GetWindowSize(window_, &sdlWidth, &sdlHeight);
    int w = std::clamp(width * surface_->w / std::max(1, sdlWidth), 1, surface_->w);
    int h = std::clamp(height * surface_->h / std::max(1, sdlHeight), 1, surface_->h);
    // XRGB8888 is cairo's RGB24: draw straight into the window's pixels.
    if (surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
        surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        locked_ = SDL_MUSTLOCK(surface_);
        cairo_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface_->pixels),
                                                     CAIRO_FORMAT_RGB24, w, h, surface_->pitch);
    } else {
        // Some other pixel format: draw aside and let SDL convert the dirty parts.
        cairo_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        staging_ = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(cairo_), w, h,
                                                      32, cairo_image_surface_get_stride(cairo_),
                                                      SDL_PIXELFORMAT_RGB888);
    }
    if (cairo_surface_status(cairo_) != CAIRO_STATUS_SUCCESS) {
        error = "cannot draw into the window";
        releaseSurface();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void WindowPresenter::releaseSurface() {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    if (cairo_) cairo_surface_destroy(cairo_);
    cairo_ = nullptr;
    if (locked_ && surface_) SDL_UnlockSurface(surface_);
    locked_ = false;
    surface_ = nullptr;
}

std::vector<PixelRect> WindowPresenter::present(Renderer& renderer, Stage& stage) {
    if (shared_) return shared_->present(renderer, stage);
    if (!cairo_) return {};
    auto dirty = renderer.render(stage, cairo_);
    if (dirty.empty()) return dirty;
    std::vector<SDL_Rect> rects;
    rects.reserve(dirty.size());
    for (auto& d : dirty) rects.push_back({d.x, d.y, d.width, d.height});
    if (staging_)
        for (auto& r : rects) {
            SDL_Rect dst = r;
            SDL_BlitSurface(staging_, &r, surface_, &dst);
        }
    if (locked_) SDL_UnlockSurface(surface_);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    if (locked_) SDL_LockSurface(surface_);
    return dirty;
}

void WindowPresenter::finish() {
    if (shared_) shared_->finish();
}

}  // namespace rt
