#pragma once

#include <cstdint>
#include <string>

#include "display/DisplayObject.h"

namespace rt {

struct TextFormat {
    std::string font = "Liberation Sans";
    double size = 12;
    std::uint32_t color = 0xff000000;  // ARGB
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Left;
    bool operator==(const TextFormat&) const = default;
};

// A text box laid out by the renderer (pango). Its size is explicit unless autoSize fits it
// to the text, keeping the named side anchored.
class TextField : public DisplayObject {
  public:
    enum class AutoSize { None, Left, Center, Right };

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextFormat& format() const { return format_; }
    void setFormat(TextFormat f);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    void setFieldSize(double w, double h);
    // Left edge of the box as laid out by the text's anchor (for centred and right fields the
    // box grows around its anchor).
    double originX() const { return originX_; }

    Rect localBounds() const override { return {originX_, 0, width_, height_}; }
    bool hitShape(Point local) const override { return localBounds().contains(local); }

  private:
    void relayout();

    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    double width_ = 100, height_ = 20;
    double originX_ = 0;
    double anchorWidth_ = 100;
};

// Measures laid-out text; the renderer provides the real one, this default estimates.
struct TextMetrics {
    double width = 0;
    double height = 0;
};
TextMetrics measureText(const std::string& text, const TextFormat& format, double wrapWidth);

}  // namespace rt
