/*
 * Draws an SVG document into a pixel buffer, whole or in strips of kRows rows. paint asks
 * drawsInStrips which it is, and keepParses how many pool threads may have a parse of their own;
 * those threads and the caller then take strip numbers from one counter until none is left. Strips
 * cover separate rows, so the pixels need no lock. paintAlone makes the same cuts on a single
 * thread.
 */
#include "art/StripPainter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "art/SvgFile.h"
#include "thread/BandPool.h"

namespace rt {

namespace {

// Four strips side by side draw a first frame's large art as fast as eight here, for half
// the threads' memory (each holds parses and librsvg's scratch of its own).
constexpr int kMaxWorkers = 4;
// Counts the file being drawn, so one earlier file at most keeps its parses beside it.
constexpr std::size_t kKeptFiles = 2;

// The surface covers only this strip's rows, and the translation lets `draw` use the whole
// picture's coordinates: row 130 lands on row 2 of the strip that starts at 128.
void drawStrip(unsigned char* data, int width, int stride, int y0, int rows, RsvgHandle* h,
               const StripPainter::Draw& draw, std::vector<std::string>& said) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        data + static_cast<std::ptrdiff_t>(y0) * stride, CAIRO_FORMAT_ARGB32, width, rows, stride);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0, -y0);
    draw(cr, h, said);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

}  // namespace

StripPainter::StripPainter(int threads, std::size_t parseBudget)
    : threads_(threads), parseBudget_(parseBudget) {}
// Defined here, where BandPool is a complete type, as the unique_ptr needs to delete it.
StripPainter::~StripPainter() = default;

BandPool* StripPainter::pool() {
    // The flag also remembers that no pool was made, so a null result is not worked out again.
    if (!triedPool_) {
        triedPool_ = true;
        // hardware_concurrency may return 0, which gives -1 and so no pool; eight cores give 7,
        // cut to kMaxWorkers.
        int workers =
            threads_ >= 0 ? threads_ : static_cast<int>(std::thread::hardware_concurrency()) - 1;
        workers = std::min(workers, kMaxWorkers);
        if (workers >= 1) pool_ = std::make_unique<BandPool>(workers);
    }
    return pool_.get();
}

int StripPainter::keepParses(const std::shared_ptr<const SvgFile>& file, int threads) {
    // The file itself leaves the list too, so that it is not counted as an earlier one; it goes
    // back in at the front below.
    std::erase_if(parsed_, [&](const auto& w) {
        auto f = w.lock();
        return !f || f == file;
    });
    // An empty text counts as one byte, which keeps the division below from dividing by zero. With
    // a budget of 4 MiB, a text of 1.5 MiB allows two parses, and one over the budget none.
    std::size_t size = std::max<std::size_t>(file->textSize(), 1);
    int parses = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 0)), parseBudget_ / size));
    // The files drawn before keep theirs, the latest first, while they fit beside this one's.
    std::size_t held = static_cast<std::size_t>(parses) * size;
    // Once false it stays false: after the first file that does not fit, all older ones give up
    // their parses, even small ones.
    bool room = true;
    std::size_t kept = 0;
    for (auto it = parsed_.begin(); it != parsed_.end();) {
        auto f = it->lock();
        std::size_t theirs =
            f ? f->threadHandlesHeld() * std::max<std::size_t>(f->textSize(), 1) : 0;
        room = room && f && kept + 1 < kKeptFiles && held + theirs <= parseBudget_;
        if (room) {
            held += theirs;
            ++kept;
            ++it;
        } else {
            if (f) f->releaseThreadHandles();
            it = parsed_.erase(it);
        }
    }
    if (parses > 0) {
        parsed_.push_front(file);
        file->reserveThreadHandles(parses);
    }
    return parses;
}

bool StripPainter::drawsInStrips(const SvgFile& file, int width, int height, bool strips) {
    // A text of 100,000 bytes raises the bar to 400,000 pixels, so 600 x 600 is drawn whole and
    // 1000 x 500 in strips.
    long pixels = static_cast<long>(width) * height;
    long worth = std::max(kMinPixels, kPixelsPerByte * static_cast<long>(file.textSize()));
    return strips && pixels >= worth && height > kRows;
}

std::vector<std::string> StripPainter::paint(const std::shared_ptr<const SvgFile>& file,
                                             unsigned char* data, int width, int height, int stride,
                                             bool strips, const Draw& draw) {
    std::vector<std::string> problems;
    RsvgHandle* main = file->handle();
    if (!main || width <= 0 || height <= 0) return problems;
    if (!drawsInStrips(*file, width, height, strips)) {
        drawStrip(data, width, stride, 0, height, main, draw, problems);
        return problems;
    }
    // Rounded up, so 300 rows make three strips, the last of 44 rows.
    int count = (height + kRows - 1) / kRows;
    // What librsvg refuses is the same for every strip: the first one's is said.
    auto drawPart = [&](int i, RsvgHandle* h) {
        std::vector<std::string> said;
        drawStrip(data, width, stride, i * kRows, std::min(kRows, height - i * kRows), h, draw,
                  said);
        // Each strip number is handed out once, so a single thread writes `problems`.
        if (i == 0) problems = std::move(said);
    };
    // Each thread with a parse takes strip after strip; a thread without one (past the budget,
    // or librsvg refusing the text now) takes none.
    std::atomic<int> next{0};
    auto drawStrips = [&](RsvgHandle* h) {
        for (int i; (i = next.fetch_add(1)) < count;) drawPart(i, h);
    };
    if (BandPool* threads = pool()) {
        if (int parses = keepParses(file, threads->workers()); parses > 0)
            threads->runOnThreads(threads->workers() + 1, [&](int, int thread) {
                // A handle serves one thread at a time: only thread 0 draws with `main` here, and
                // the others with parses of their own.
                if (RsvgHandle* h = thread == 0 ? main : file->threadHandle(thread)) drawStrips(h);
            });
    }
    // Draws every strip when there is no pool or no parse fits; when the threads have taken them
    // all, the counter is past `count` and this returns at once.
    drawStrips(main);  // what is left
    return problems;
}

std::vector<std::string> StripPainter::paintAlone(const SvgFile& file, RsvgHandle* h,
                                                  unsigned char* data, int width, int height,
                                                  int stride, bool strips, const Draw& draw) {
    std::vector<std::string> problems;
    if (!h || width <= 0 || height <= 0) return problems;
    if (!drawsInStrips(file, width, height, strips)) {
        drawStrip(data, width, stride, 0, height, h, draw, problems);
        return problems;
    }
    // These bounds must match paint's i * kRows, or the two would no longer give the same pixels.
    for (int y0 = 0; y0 < height; y0 += kRows) {
        std::vector<std::string> said;
        drawStrip(data, width, stride, y0, std::min(kRows, height - y0), h, draw, said);
        if (y0 == 0) problems = std::move(said);
    }
    return problems;
}

}  // namespace rt
