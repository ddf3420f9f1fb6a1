/*
 * Splits a picture into constant data, which several nodes can share, and the display node that
 * shows it. The node takes its bounds and hit area from the data's stated size, not from the art.
 */
#pragma once

#include <memory>

#include "display/ArtSource.h"
#include "display/DisplayObject.h"

namespace rt {

// Picture data: pixels with a size in stage units, drawn by a Picture node.
class PictureData {
  public:
    PictureData(double width, double height, std::shared_ptr<const ArtSource> art)
        : width_(width), height_(height), art_(std::move(art)) {}
    double width() const { return width_; }
    double height() const { return height_; }
    const std::shared_ptr<const ArtSource>& art() const { return art_; }

  private:
    double width_, height_;
    std::shared_ptr<const ArtSource> art_;
};

// Shows picture data, with or without smoothing when scaled.
class Picture : public DisplayObject {
  public:
    explicit Picture(std::shared_ptr<const PictureData> data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}
    const std::shared_ptr<const PictureData>& data() const { return data_; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) {
        smoothing_ = v;
        invalidate();
    }
    bool interactive() const override { return false; }
    Rect localBounds() const override {
        // Without data the bounds are empty, so hitShape() is false for every point.
        return data_ ? Rect{0, 0, data_->width(), data_->height()} : Rect{};
    }
    // The whole rectangle counts as a hit; the art is not asked, so transparent pixels are hit
    // too.
    bool hitShape(Point local) const override { return localBounds().contains(local); }

  private:
    std::shared_ptr<const PictureData> data_;
    bool smoothing_;
};

}  // namespace rt
