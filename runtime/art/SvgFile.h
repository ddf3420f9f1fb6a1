#pragma once

#include <librsvg/rsvg.h>

#include <filesystem>
#include <memory>
#include <string>

#include "display/Geometry.h"

namespace rt {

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
    RsvgRectangle viewport() const {
        return {viewBox_.x, viewBox_.y, viewBox_.width, viewBox_.height};
    }

    // The document as rendered; set once while the library loads, before any drawing.
    void setText(std::string text) { text_ = std::move(text); }

    // Hands the document to librsvg now. Throws ArtError naming the file, and the line of
    // `source` (the file as read, before the library rewrote it) where librsvg gives one,
    // when librsvg refuses it: a file the game cannot draw fails as it loads.
    void open(const std::string& source);

    // The parsed document, or null when librsvg rejects it (said once on standard error).
    RsvgHandle* handle() const;

  private:
    std::filesystem::path path_;
    std::string label_;
    Rect viewBox_;
    std::string text_;
    mutable RsvgHandle* handle_ = nullptr;  // owned; released by the destructor
    mutable bool tried_ = false;
};

}  // namespace rt
