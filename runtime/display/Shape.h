#pragma once

#include <memory>

#include "display/ArtSource.h"
#include "display/DisplayObject.h"

namespace rt {

// Drawn art without behaviour: a run of vector shapes or a fill. Not a pointer target itself;
// a hit on it belongs to the nearest container that takes pointer events.
class Shape : public DisplayObject {
  public:
    explicit Shape(std::shared_ptr<const ArtSource> art = nullptr) : art_(std::move(art)) {}
    const std::shared_ptr<const ArtSource>& art() const { return art_; }
    void setArt(std::shared_ptr<const ArtSource> art) {
        art_ = std::move(art);
        invalidate();
    }
    bool interactive() const override { return false; }
    Rect localBounds() const override { return art_ ? art_->bounds() : Rect{}; }
    bool hitShape(Point local) const override { return art_ && art_->hit(local); }

  private:
    std::shared_ptr<const ArtSource> art_;
};

}  // namespace rt
