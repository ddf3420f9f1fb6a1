#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "art/SvgRasteriser.h"
#include "display/Geometry.h"

namespace rt {

class SvgArt;

// One SVG file as librsvg renders it: the document text (with the ids the art library gave
// its runs) parsed once, on first use, and shared by every piece of art drawn from it.
class SvgFile {
  public:
    SvgFile(std::filesystem::path path, std::string label, Rect viewBox);
    ~SvgFile();
    SvgFile(const SvgFile&) = delete;
    SvgFile& operator=(const SvgFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The file as messages name it.
    const std::string& label() const { return label_; }
    // The document's own coordinates: one user unit is one stage unit.
    Rect viewBox() const { return viewBox_; }

    // The document as rendered; set once while the library loads, before any drawing.
    void setText(std::string text) { text_ = std::move(text); }
    std::size_t textSize() const { return text_.size(); }

    // Hands the document to librsvg now. Throws ArtError naming the file, and the line of
    // `source` (the file as read, before the library rewrote it) where librsvg gives one,
    // when librsvg refuses it: a file the game cannot draw fails as it loads.
    void open(const std::string& source);

    // The extent of what the document `text` draws, in its user units, as librsvg measures a
    // document that gives no size (empty when it draws nothing or librsvg refuses it).
    static Rect drawingExtent(const std::string& text, const std::filesystem::path& path);

    // The parsed document, or null when librsvg rejects it (said once on standard error).
    RsvgHandle* handle() const;

    // A parse of its own for thread `thread` (1 and up) of a StripPainter, made on that
    // thread at its first use: librsvg draws a document on one thread at a time. Null when
    // not reserved, or when librsvg refuses the text.
    RsvgHandle* threadHandle(int thread) const;
    // Makes the places for threads 1 to `threads`, on the thread that hands out the work,
    // before they draw; releasing lets go of their parses.
    void reserveThreadHandles(int threads) const;
    void releaseThreadHandles() const;
    // How many threads hold a parse of their own now.
    std::size_t threadHandlesHeld() const;

    // The pieces of the file that are measured by drawing the whole document, as the library
    // reads them: those shown when one is measured are drawn beside it (see SvgArt).
    void addMeasuredPiece(std::weak_ptr<const SvgArt> piece) {
        measuredPieces_.push_back(std::move(piece));
    }
    const std::vector<std::weak_ptr<const SvgArt>>& measuredPieces() const {
        return measuredPieces_;
    }
    // A second parse of the text, for drawing pieces on a thread beside the library's: made
    // on that thread at its first use, and used by one thread at a time. Null when librsvg
    // refuses the text now, and once released.
    RsvgHandle* sideHandle() const;
    // Starts making it now, on a thread of its own, for a file just read whose pieces will be
    // measured side by side: the thread beside then draws from the start.
    void startSideHandle() const;
    // Lets go of it for good: every piece that needs it is measured.
    void releaseSideHandle() const;

    struct Unref {
        void operator()(RsvgHandle* h) const;
    };
    using Parse = std::unique_ptr<RsvgHandle, Unref>;
    // A parse of the text for the caller alone, on any thread: null when librsvg refuses it
    // now. The text is set before any drawing and never changes, so it reads safely.
    Parse newParse() const;

  private:
    std::filesystem::path path_;
    std::string label_;
    Rect viewBox_;
    std::string text_;
    mutable RsvgHandle* handle_ = nullptr;  // owned; released by the destructor
    mutable bool tried_ = false;
    mutable std::vector<std::unique_ptr<RsvgHandle, Unref>> threadHandles_;  // thread 1 first
    std::vector<std::weak_ptr<const SvgArt>> measuredPieces_;
    mutable std::unique_ptr<RsvgHandle, Unref> side_;
    mutable std::future<RsvgHandle*> sideParse_;  // reads text_: waited for before it goes
    mutable bool sideDone_ = false;
};

}  // namespace rt
