#include "art/StripPainter.h"

#include <cairo.h>

#include <algorithm>
#include <thread>

#include "art/SvgFile.h"
#include "system/BandPool.h"

namespace rt {

namespace {

// Four strips side by side draw a first frame's large art as fast as eight here, for half
// the threads' memory (each holds parses and librsvg's scratch of its own).
constexpr int kMaxWorkers = 4;
constexpr std::size_t kKeptFiles = 2;

}  // namespace

StripPainter::StripPainter(int threads) : threads_(threads) {}
StripPainter::~StripPainter() = default;

BandPool* StripPainter::pool() {
    if (!triedPool_) {
        triedPool_ = true;
        int workers =
            threads_ >= 0 ? threads_ : static_cast<int>(std::thread::hardware_concurrency()) - 1;
        workers = std::min(workers, kMaxWorkers);
        if (workers >= 1) pool_ = std::make_unique<BandPool>(workers);
    }
    return pool_.get();
}

void StripPainter::keepParses(const std::shared_ptr<const SvgFile>& file, int threads) {
    std::erase_if(parsed_, [&](const auto& w) {
        auto f = w.lock();
        return !f || f == file;
    });
    parsed_.push_front(file);
    while (parsed_.size() > kKeptFiles) {
        if (auto old = parsed_.back().lock()) old->releaseThreadHandles();
        parsed_.pop_back();
    }
    file->reserveThreadHandles(threads);
}

std::vector<std::string> StripPainter::paint(const std::shared_ptr<const SvgFile>& file,
                                             unsigned char* data, int width, int height, int stride,
                                             bool strips, const Draw& draw) {
    std::vector<std::string> problems;
    RsvgHandle* main = file->handle();
    if (!main || width <= 0 || height <= 0) return problems;
    auto drawStrip = [&](int y0, int rows, RsvgHandle* h, std::vector<std::string>& said) {
        cairo_surface_t* s =
            cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(y0) * stride,
                                                CAIRO_FORMAT_ARGB32, width, rows, stride);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, 0, -y0);
        draw(cr, h, said);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    };
    if (!strips || static_cast<long>(width) * height < kMinPixels || height <= kRows) {
        drawStrip(0, height, main, problems);
        return problems;
    }
    int count = (height + kRows - 1) / kRows;
    // What librsvg refuses is the same for every strip: the first one's is said.
    auto drawPart = [&](int i, RsvgHandle* h) {
        std::vector<std::string> said;
        drawStrip(i * kRows, std::min(kRows, height - i * kRows), h, said);
        if (i == 0) problems = std::move(said);
    };
    // Strips whose thread could not parse the file are drawn afterwards with the caller's.
    std::vector<char> missed(static_cast<std::size_t>(count), 1);
    if (BandPool* threads = pool()) {
        keepParses(file, threads->workers());
        threads->runOnThreads(count, [&](int i, int thread) {
            RsvgHandle* h = thread == 0 ? main : file->threadHandle(thread);
            if (!h) return;
            drawPart(i, h);
            missed[static_cast<std::size_t>(i)] = 0;
        });
    }
    for (int i = 0; i < count; ++i)
        if (missed[static_cast<std::size_t>(i)]) drawPart(i, main);
    return problems;
}

}  // namespace rt
