/*
 * Keeps a text field's box in step with its content: changes to text, format or layout mode are
 * stored, then relayout() refits the box, then the renderer is notified.
 */
#include "display/TextField.h"

namespace rt {

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    relayout();
    invalidate();
}

void TextField::setFormat(TextFormat f) {
    if (f == format_) return;
    format_ = std::move(f);
    relayout();
    invalidate();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    relayout();
    invalidate();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    relayout();
    invalidate();
}

void TextField::setFieldSize(double w, double h) {
    width_ = anchorWidth_ = w;
    height_ = h;
    originX_ = 0;
    relayout();
    invalidate();
}

void TextField::relayout() {
    if (autoSize_ == AutoSize::None) return;
    TextMetrics m = measureText(text_, format_, wordWrap_ ? anchorWidth_ : 0);
    height_ = m.height + 4;
    if (wordWrap_) return;  // wrapping keeps the width and grows downwards
    double w = m.width + 4;
    // The origin takes up the change in width so the anchor stays put: going from 100 to 60 moves
    // it by 20 when centred, by 40 when right-aligned.
    if (autoSize_ == AutoSize::Center) originX_ += (width_ - w) / 2;
    if (autoSize_ == AutoSize::Right) originX_ += width_ - w;
    width_ = w;
}

}  // namespace rt
