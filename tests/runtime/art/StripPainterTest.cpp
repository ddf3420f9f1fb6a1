#include "art/StripPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "art/SvgFile.h"
#include "log/DebugLog.h"
#include "support/Images.h"

namespace {

// Gradients, a group with opacity, a turned stroke and curves that cross many strips: what
// could come out shifted, cut or seamed at a strip's edge.
const char* kArt = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="480"
    viewBox="0 0 640 480">
  <defs>
    <radialGradient id="glow" cx="320" cy="240" r="300" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#ffcf7a"/><stop offset="1" stop-color="#203050"/>
    </radialGradient>
    <linearGradient id="sea" x1="0" y1="200" x2="0" y2="480" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#16323a" stop-opacity="0.9"/><stop offset="1" stop-color="#040d10"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="640" height="480" fill="url(#glow)"/>
  <path d="M0,300 C160,200 320,420 640,260 L640,480 L0,480 Z" fill="url(#sea)"/>
  <g opacity="0.6">
    <circle cx="200" cy="180" r="150" fill="#dfe8ff"/>
    <circle cx="300" cy="220" r="120" fill="#7a3b26"/>
  </g>
  <path d="M40,20 L600,460" stroke="#f2f5ff" stroke-width="9" transform="rotate(3 320 240)"/>
</svg>)svg";

std::shared_ptr<rt::SvgFile> fileOf(const std::string& text, const std::string& label = "art") {
    auto f = std::make_shared<rt::SvgFile>("/nowhere/" + label + ".svg", label,
                                           rt::Rect{0, 0, 640, 480});
    f->setText(text);
    return f;
}

struct Pixels {
    int width, height, stride;
    std::vector<unsigned char> data;
    Pixels(int w, int h)
        : width(w),
          height(h),
          stride(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)),
          data(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0) {}
};

// The whole document at the size of `p`, at a fractional offset.
void place(cairo_t* cr, const Pixels& p) {
    cairo_translate(cr, 0.37, 0.61);
    cairo_scale(cr, p.width / 640.0, p.height / 480.0);
}

// What the drawings of one painting saw: the rows of each strip and the thread that drew it.
// With `waitForAWorker` the test's own thread draws nothing until one of the pool's threads has
// drawn a strip, so that the pool surely takes part however busy the machine is.
class StripLog {
  public:
    explicit StripLog(bool waitForAWorker = false) : waitForAWorker_(waitForAWorker) {}

    void drawing(cairo_t* cr) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        std::pair strip{static_cast<int>(std::lround(-m.y0)),
                        cairo_image_surface_get_height(cairo_get_target(cr))};
        std::unique_lock lock(mutex_);
        strips_.push_back(strip);
        threads_.insert(std::this_thread::get_id());
        if (std::this_thread::get_id() != caller_) {
            workerDrew_ = true;
            workerDrawing_.notify_all();
        } else if (waitForAWorker_) {
            // Only a pool that never runs a job keeps it waiting; that fails below.
            workerDrawing_.wait_for(lock, std::chrono::minutes(1), [this] { return workerDrew_; });
        }
    }
    // The first row and the number of rows of each strip, top to bottom.
    std::vector<std::pair<int, int>> strips() const {
        auto s = strips_;
        std::sort(s.begin(), s.end());
        return s;
    }
    std::size_t threads() const { return threads_.size(); }

  private:
    bool waitForAWorker_;
    std::thread::id caller_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable workerDrawing_;
    bool workerDrew_ = false;
    std::vector<std::pair<int, int>> strips_;
    std::set<std::thread::id> threads_;
};

Pixels painted(rt::StripPainter& painter, const std::shared_ptr<rt::SvgFile>& file, int w, int h,
               bool strips = true, StripLog* log = nullptr) {
    Pixels p(w, h);
    RsvgRectangle viewport{0, 0, 640, 480};
    painter.paint(file, p.data.data(), w, h, p.stride, strips,
                  [&](cairo_t* cr, RsvgHandle* handle, std::vector<std::string>&) {
                      if (log) log->drawing(cr);
                      place(cr, p);
                      rsvg_handle_render_document(handle, cr, &viewport, nullptr);
                  });
    return p;
}

// Painted with the pool's threads surely drawing some of the strips.
Pixels paintedSharing(rt::StripPainter& painter, const std::shared_ptr<rt::SvgFile>& file, int w,
                      int h) {
    StripLog log(true);
    return painted(painter, file, w, h, true, &log);
}

// Whether `strips` cover rows 0 to `height` once each, top to bottom.
bool coverOnce(const std::vector<std::pair<int, int>>& strips, int height) {
    int next = 0;
    for (auto [top, rows] : strips) {
        if (top != next || rows <= 0) return false;
        next = top + rows;
    }
    return next == height;
}

Pixels drawnWhole(const std::shared_ptr<rt::SvgFile>& file, int w, int h) {
    Pixels p(w, h);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(p.data.data(), CAIRO_FORMAT_ARGB32, w, h, p.stride);
    cairo_t* cr = cairo_create(s);
    place(cr, p);
    RsvgRectangle viewport{0, 0, 640, 480};
    rsvg_handle_render_document(file->handle(), cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return p;
}

int largestDifference(const Pixels& a, const Pixels& b) {
    return support::differenceOf(a.data.data(), b.data.data(), a.width, a.height, a.stride).largest;
}

struct SizeCase {
    int width, height;
    bool strips;  // drawn in more than one strip
};

// Printed by its fields: test listings print the parameter, and its padding bytes would make
// the listed name differ from run to run.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.strips ? " in strips" : " whole");
}

class StripPainterSizes : public ::testing::TestWithParam<SizeCase> {};

// The strips come from the size alone: the same strips and the same bytes on one thread and on
// four, whichever thread draws which strip. Against one drawing of the whole, cairo's edges and
// gradients may step a level apart at a strip's top row, no more; below the strips' size it is
// that drawing itself, on the caller's thread.
TEST_P(StripPainterSizes, SameBytesOnAnyThreadsAndTheWholeDrawingWithinALevelOrTwo) {
    auto [w, h, strips] = GetParam();
    auto file = fileOf(kArt);
    rt::StripPainter alone(0), four(3);
    StripLog oneLog, manyLog;
    Pixels one = painted(alone, file, w, h, true, &oneLog);
    Pixels many = painted(four, file, w, h, true, &manyLog);
    ASSERT_EQ(one.data, many.data);
    EXPECT_EQ(manyLog.strips(), oneLog.strips());
    EXPECT_TRUE(coverOnce(manyLog.strips(), h));
    EXPECT_EQ(manyLog.strips().size() > 1, strips);
    Pixels whole = drawnWhole(file, w, h);
    if (strips) {
        EXPECT_LE(largestDifference(many, whole), 2);
        EXPECT_LE(file->threadHandlesHeld(), 3u);
    } else {
        EXPECT_EQ(many.data, whole.data);
        EXPECT_EQ(manyLog.threads(), 1u);
        EXPECT_EQ(file->threadHandlesHeld(), 0u);
    }
}

// The pool's threads draw with parses of their own, and the bytes stay those of one thread.
TEST(StripPainter, ThePoolsThreadsDrawWithParsesOfTheirOwn) {
    auto file = fileOf(kArt);
    rt::StripPainter alone(0), four(3);
    StripLog log(true);
    Pixels many = painted(four, file, 1200, 900, true, &log);
    EXPECT_GT(log.threads(), 1u);
    EXPECT_GT(file->threadHandlesHeld(), 0u);
    EXPECT_LE(file->threadHandlesHeld(), 3u);
    EXPECT_EQ(many.data, painted(alone, file, 1200, 900).data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StripPainterSizes,
                         ::testing::Values(SizeCase{640, 400, false}, SizeCase{512, 512, true},
                                           SizeCase{1920, 1441, true}, SizeCase{300, 1500, true},
                                           SizeCase{2600, 101, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Art drawn through librsvg's layers is drawn whole, however large: the caller's own drawing.
TEST(StripPainter, WithoutStripsLargeArtIsTheWholeDrawing) {
    auto file = fileOf(kArt);
    rt::StripPainter painter(3);
    EXPECT_EQ(painted(painter, file, 1920, 1440, false).data, drawnWhole(file, 1920, 1440).data);
    EXPECT_EQ(file->threadHandlesHeld(), 0u);
}

// Each thread parses the file before its first strip: art of few pixels for a long file is
// drawn whole on the caller's thread, with no parses of the threads, and art of many more in
// strips.
TEST(StripPainter, ArtOfFewPixelsForItsFilesLengthIsDrawnWhole) {
    std::string text = kArt, shapes;
    while (shapes.size() < 200000) shapes += "<rect width=\"0\" height=\"0\"/>";
    text.insert(text.rfind("</svg>"), shapes);
    auto file = fileOf(text);
    const long worth = rt::StripPainter::kPixelsPerByte * static_cast<long>(file->textSize());
    ASSERT_GT(worth, rt::StripPainter::kMinPixels);
    struct Case {
        int height;
        bool strips;
    };
    for (auto [height, strips] : {Case{static_cast<int>((worth - 1) / 1000), false},
                                  Case{static_cast<int>(worth / 1000) + 200, true}}) {
        SCOPED_TRACE(height);
        rt::StripPainter painter(3);
        StripLog log;
        Pixels p = painted(painter, file, 1000, height, true, &log);
        EXPECT_EQ(log.strips().size() > 1, strips);
        if (!strips) {
            EXPECT_EQ(p.data, drawnWhole(file, 1000, height).data);
            EXPECT_EQ(file->threadHandlesHeld(), 0u);
        }
        file->releaseThreadHandles();
    }
}

// A refusal is said once for the drawing, not once for each strip.
TEST(StripPainter, SaysWhatWasRefusedOnce) {
    auto file = fileOf(kArt);
    rt::StripPainter painter(3);
    Pixels p(1200, 900);
    auto said = painter.paint(file, p.data.data(), p.width, p.height, p.stride, true,
                              [](cairo_t*, RsvgHandle*, std::vector<std::string>& problems) {
                                  problems.push_back("cannot draw #gone");
                              });
    EXPECT_EQ(said, std::vector<std::string>{"cannot draw #gone"});
}

// Each thread's parse costs about as much memory as the file's own: only the two files drawn
// last keep theirs, and a file that is gone is simply dropped.
TEST(StripPainter, OnlyTheTwoFilesDrawnLastKeepTheirThreadsParses) {
    rt::StripPainter painter(3);
    auto a = fileOf(kArt, "a"), b = fileOf(kArt, "b"), c = fileOf(kArt, "c");
    paintedSharing(painter, a, 1200, 900);
    paintedSharing(painter, b, 1200, 900);
    EXPECT_GT(a->threadHandlesHeld(), 0u);
    EXPECT_GT(b->threadHandlesHeld(), 0u);
    paintedSharing(painter, a, 1200, 900);  // a is the latest again: b is the one before it
    paintedSharing(painter, c, 1200, 900);
    EXPECT_GT(a->threadHandlesHeld(), 0u);
    EXPECT_EQ(b->threadHandlesHeld(), 0u);
    EXPECT_LE(c->threadHandlesHeld(), 3u);
    a.reset();
    auto d = fileOf(kArt, "d");
    paintedSharing(painter, d, 1200, 900);
    EXPECT_GT(c->threadHandlesHeld(), 0u);
    EXPECT_GT(d->threadHandlesHeld(), 0u);
}

// The threads' own parses stand for no more document text than the budget, over the files
// kept; a file past it is drawn strip after strip on the caller's thread, to the same bytes.
TEST(StripPainter, ThreadsParsesKeepWithinTheBudget) {
    auto a = fileOf(kArt, "a"), b = fileOf(kArt, "b");
    const std::size_t size = a->textSize();
    rt::StripPainter alone(0);
    const Pixels reference = painted(alone, a, 1200, 900);
    struct Case {
        std::size_t budget, most;  // the parses a file may have
    };
    for (auto [budget, most] : {Case{size - 1, 0}, Case{2 * size, 2}, Case{3 * size, 3}}) {
        SCOPED_TRACE(budget / size);
        rt::StripPainter painter(3, budget);
        EXPECT_EQ(painted(painter, a, 1200, 900).data, reference.data);
        EXPECT_LE(a->threadHandlesHeld(), most);
        EXPECT_EQ(painted(painter, b, 1200, 900).data, reference.data);
        EXPECT_LE(b->threadHandlesHeld(), most);
        EXPECT_LE((a->threadHandlesHeld() + b->threadHandlesHeld()) * size, budget);
        a->releaseThreadHandles();
        b->releaseThreadHandles();
    }
}

// A file librsvg refuses draws nothing and says nothing more than its load did.
TEST(StripPainter, ARefusedFileLeavesThePixelsAlone) {
    rt::DebugLog::Capture log;
    auto file = fileOf("<svg><unclosed");
    rt::StripPainter painter(3);
    bool drawn = false;
    Pixels p(1200, 900);
    auto said =
        painter.paint(file, p.data.data(), p.width, p.height, p.stride, true,
                      [&](cairo_t*, RsvgHandle*, std::vector<std::string>&) { drawn = true; });
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(p.data, std::vector<unsigned char>(p.data.size(), 0));
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
