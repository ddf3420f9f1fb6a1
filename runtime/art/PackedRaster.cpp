/*
 * Run-length codes a raster of 32-bit pixels row by row, and expands it again. pack walks each row
 * from left to right, picks one of four codes for the pixels ahead, and notes where the row's
 * codes begin. unpack allocates zeroed pixels and has unpackRows expand the rows, in one go or in
 * bands on a pool. The bands need no lock: each writes rows of its own and only reads the codes,
 * and a copy of the row above stays inside its band.
 */
#include "art/PackedRaster.h"

#include <algorithm>
#include <cstring>

#include "thread/BandPool.h"

namespace rt {

namespace {

enum Op : std::uint32_t { kSkip = 0, kFill = 1, kAbove = 2, kLiteral = 3 };
constexpr int kOpShift = 30;
constexpr std::uint32_t kCountMask = (1u << kOpShift) - 1;
// Runs shorter than this are cheaper kept among the literal pixels around them.
constexpr int kMinRun = 3;
// Bands of rows unpacked apart begin at multiples of this; such rows refer to no row above.
constexpr int kBandRows = 64;
// Rasters of fewer pixels are unpacked on the caller's thread alone.
constexpr std::size_t kBandedPixels = 1u << 20;
constexpr int kMaxBands = 4;

// `count` must stay below 2^30, or it would spill into the operation's bits; here it is at most a
// row's width. kFill with a count of 5 gives 0x40000005.
std::uint32_t code(Op op, int count) {
    return (static_cast<std::uint32_t>(op) << kOpShift) | static_cast<std::uint32_t>(count);
}

// The row's pixels, read once as words.
struct Row {
    std::vector<std::uint32_t> px;
    void read(const std::uint8_t* p, int width) {
        px.resize(static_cast<std::size_t>(width));
        std::memcpy(px.data(), p, px.size() * sizeof(std::uint32_t));
    }
};

// At least 1, as the pixel at x counts itself, so pack moves on with every code. A `width` short
// of the row's end caps the scan.
int runOf(const std::vector<std::uint32_t>& px, int x, int width) {
    int end = x + 1;
    while (end < width && px[end] == px[x]) ++end;
    return end - x;
}

// Without a row above the length is zero, which is below kMinRun, so pack emits no kAbove in the
// first row of a band.
int runAbove(const std::vector<std::uint32_t>& px, const std::vector<std::uint32_t>* above, int x,
             int width) {
    if (!above) return 0;
    int end = x;
    while (end < width && px[end] == (*above)[end]) ++end;
    return end - x;
}

}  // namespace

PackedRaster PackedRaster::pack(const Raster& r) {
    PackedRaster p;
    p.width_ = r.width;
    p.height_ = r.height;
    p.stride_ = r.stride;
    p.originX_ = r.originX;
    p.originY_ = r.originY;
    p.scale_ = r.scale;
    p.cropped_ = r.cropped;
    // A raster with too few bytes for its stride and height keeps its geometry but gets no codes;
    // unpack then gives zero pixels.
    if (r.width <= 0 || r.height <= 0 || r.pixels.size() < p.rasterBytes()) return p;
    const int w = r.width;
    // The two buffers take turns by the row's parity, so the row before is still whole in one
    // while the other is read.
    Row rows[2];
    std::vector<std::uint32_t>& out = p.codes_;
    for (int y = 0; y < r.height; ++y) {
        Row& row = rows[y & 1];
        row.read(r.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.stride),
                 w);
        const std::vector<std::uint32_t>* above =
            y % kBandRows != 0 ? &rows[(y - 1) & 1].px : nullptr;
        p.rowStart_.push_back(static_cast<std::uint32_t>(out.size()));
        const auto& px = row.px;
        int x = 0;
        while (x < w) {
            int run = runOf(px, x, w);
            // Tested before the row above, so even a single empty pixel becomes a skip.
            if (px[x] == 0) {
                out.push_back(code(kSkip, run));
                x += run;
                continue;
            }
            int up = runAbove(px, above, x, w);
            // On a tie the copy wins over the fill: it takes one word, the fill two.
            if (up >= kMinRun && up >= run) {
                out.push_back(code(kAbove, up));
                x += up;
                continue;
            }
            if (run >= kMinRun) {
                out.push_back(code(kFill, run));
                out.push_back(px[x]);
                x += run;
                continue;
            }
            // Literal pixels until an empty pixel or a run worth its own code begins.
            int end = x + run;
            // Looking kMinRun pixels ahead is enough to see whether another code pays, and keeps
            // long runs from being scanned whole at each step. With no row above, 5 5 7 7 7 0
            // becomes a literal of two, a fill of three and a skip of one.
            while (end < w && px[end] != 0 &&
                   runOf(px, end, std::min(w, end + kMinRun)) < kMinRun &&
                   runAbove(px, above, end, std::min(w, end + kMinRun)) < kMinRun)
                ++end;
            out.push_back(code(kLiteral, end - x));
            out.insert(out.end(), px.begin() + x, px.begin() + end);
            x = end;
        }
    }
    out.shrink_to_fit();
    p.rowStart_.shrink_to_fit();
    return p;
}

std::shared_ptr<Raster> PackedRaster::unpack(BandPool* pool) const {
    auto r = std::make_shared<Raster>();
    r->width = width_;
    r->height = height_;
    r->stride = stride_;
    r->originX = originX_;
    r->originY = originY_;
    r->scale = scale_;
    r->cropped = cropped_;
    r->pixels.resize(rasterBytes());  // calloc'd: what is skipped stays zero, never written
    if (codes_.empty() || rowStart_.size() != static_cast<std::size_t>(height_)) return r;
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    int bands = 1;
    // The caller's thread counts as one more worker, and there are never more bands than whole
    // groups of kBandRows rows.
    if (pool && pixels >= kBandedPixels && height_ >= 2 * kBandRows)
        bands = std::clamp(std::min(pool->workers() + 1, kMaxBands), 1, height_ / kBandRows);
    if (bands == 1) {
        unpackRows(*r, 0, height_);
        return r;
    }
    // Rounded up to a multiple of kBandRows, where no row copies from above. 1000 rows in 4 bands
    // give 256 each, the last taking 232; 320 rows in 4 bands give 128 each, so the fourth band
    // starts past the end and has nothing to do.
    const int rowsPerBand = (height_ / bands + kBandRows - 1) / kBandRows * kBandRows;
    pool->run(bands, [&](int b) {
        int y0 = b * rowsPerBand;
        if (y0 < height_) unpackRows(*r, y0, std::min(height_, y0 + rowsPerBand));
    });
    return r;
}

void PackedRaster::unpackRows(Raster& r, int y0, int y1) const {
    const std::uint32_t* end = codes_.data() + codes_.size();
    const std::size_t stride = static_cast<std::size_t>(stride_);
    // One lookup is enough: the codes of the rows that follow lie right behind.
    const std::uint32_t* c = codes_.data() + rowStart_[static_cast<std::size_t>(y0)];
    for (int y = y0; y < y1 && c < end; ++y) {
        std::uint8_t* row = r.pixels.data() + static_cast<std::size_t>(y) * stride;
        int x = 0;
        while (x < width_ && c < end) {
            const Op op = static_cast<Op>(*c >> kOpShift);
            const int n = std::min(static_cast<int>(*c & kCountMask), width_ - x);
            ++c;
            std::uint8_t* at = row + static_cast<std::size_t>(x) * 4;
            switch (op) {
                case kSkip:
                    break;
                case kFill: {
                    const std::uint32_t v = *c++;
                    for (int i = 0; i < n; ++i) std::memcpy(at + i * 4, &v, 4);
                    break;
                }
                case kAbove:
                    // The row above must be expanded already, which holds because a band's rows
                    // are done from the top down.
                    std::memcpy(at, at - stride, static_cast<std::size_t>(n) * 4);
                    break;
                case kLiteral:
                    std::memcpy(at, c, static_cast<std::size_t>(n) * 4);
                    c += n;
                    break;
            }
            x += n;
        }
    }
}

}  // namespace rt
