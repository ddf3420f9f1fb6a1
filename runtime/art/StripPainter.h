#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "art/SvgRasteriser.h"

typedef struct _cairo cairo_t;

namespace rt {

class BandPool;
class SvgFile;

// Draws large art in strips of rows, side by side on a few threads. librsvg draws a document
// on one thread at a time, so each thread draws with a parse of the file of its own; the
// parses of the two files drawn last are kept, as many as the budget of parses allows. The
// strips follow from the size alone, so the pixels are the same whatever the number of
// threads. Smaller art is drawn whole on the caller's thread, as it was before strips.
class StripPainter {
  public:
    // From this many pixels and more than kRows rows up, art is drawn in strips of kRows rows.
    static constexpr long kMinPixels = 256L * 1024;
    static constexpr int kRows = 128;
    // Each thread parses the file before its first strip, which costs about as much as drawing
    // a few pixels for each byte of the file's text: art of fewer pixels than kPixelsPerByte
    // times that is drawn whole, as the strips would not win back the parses.
    static constexpr long kPixelsPerByte = 4;

    // Draws on one strip: `cr`'s device origin is the top left of the whole pixels; the
    // drawing adds what librsvg refuses to `problems`.
    using Draw =
        std::function<void(cairo_t* cr, RsvgHandle* h, std::vector<std::string>& problems)>;

    // The document text, in bytes, that the threads' own parses may stand for in all: librsvg
    // holds some tens of times a document's text in memory for a parse. A file larger than
    // the budget is drawn on the caller's thread alone, strip after strip.
    static constexpr std::size_t kParseBudget = std::size_t{4} << 20;

    // With `threads` below zero, as many threads as the machine has cores to spare (at most
    // four); with none, the strips are drawn one after another on the caller's thread.
    explicit StripPainter(int threads = -1, std::size_t parseBudget = kParseBudget);
    ~StripPainter();
    StripPainter(const StripPainter&) = delete;
    StripPainter& operator=(const StripPainter&) = delete;

    // Draws `file` on `width` x `height` premultiplied ARGB32 pixels at `data` (rows `stride`
    // bytes apart) and returns what librsvg refused, once. Without `strips`, it is drawn whole
    // on the caller's thread whatever its size.
    std::vector<std::string> paint(const std::shared_ptr<const SvgFile>& file, unsigned char* data,
                                   int width, int height, int stride, bool strips,
                                   const Draw& draw);
    // Whether paint draws art of this size in strips (with `strips` allowed): the size alone
    // decides.
    static bool drawsInStrips(const SvgFile& file, int width, int height, bool strips);
    // The same drawing on the caller's thread alone with `h`, a parse of `file` that belongs
    // to that thread: in the same strips as paint, so the pixels are paint's. Touches nothing
    // a painter holds, so it may run on any thread.
    static std::vector<std::string> paintAlone(const SvgFile& file, RsvgHandle* h,
                                               unsigned char* data, int width, int height,
                                               int stride, bool strips, const Draw& draw);

    // The painter's threads, made on first use; null when there are none. Work of the
    // caller's that splits into bands may borrow them between drawings.
    BandPool* pool();

  private:
    // Makes room for the file's parses within the budget and says how many threads may have
    // one, at most `threads`.
    int keepParses(const std::shared_ptr<const SvgFile>& file, int threads);

    int threads_;
    std::size_t parseBudget_;
    std::unique_ptr<BandPool> pool_;
    bool triedPool_ = false;
    // The files whose threads hold parses of them, most recently drawn first.
    std::list<std::weak_ptr<const SvgFile>> parsed_;
};

}  // namespace rt
