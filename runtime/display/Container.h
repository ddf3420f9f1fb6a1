#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "display/DisplayObject.h"

namespace rt {

// A display node with children, drawn in order (the last child is on top).
class Container : public DisplayObject {
  public:
    Container() = default;
    ~Container() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // -1 when `child` is not a child of this container.
    int getChildIndex(const DisplayObject& child) const;
    bool contains(const DisplayObject& object) const;

    // Adding a child that has a parent moves it. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const DisplayObject& child, int index);

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    // The shape that stands for this container in pointer hit tests.
    std::shared_ptr<DisplayObject> hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<DisplayObject> area) { hitArea_ = std::move(area); }

    Rect localBounds() const override;
    bool hitShape(Point local) const override;

  protected:
    void stageChanged(bool added) override;

  private:
    friend class Clip;
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    std::shared_ptr<DisplayObject> hitArea_;
};

}  // namespace rt
