#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/Geometry.h"
#include "event/EventDispatcher.h"

namespace rt {

class Container;
class Stage;
class Runtime;

// A node of the display tree. Held by shared_ptr; a parent owns its children, a child knows
// its parent weakly. Every visible change bumps the revision so that the renderer can tell
// what to redraw.
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The library symbol or class this object was made as ("PlayButton"); empty for nodes
    // made by plain construction.
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) { setField(x_, v); }
    void setY(double v) { setField(y_, v); }
    void setPosition(double x, double y) {
        setX(x);
        setY(y);
    }
    void setScaleX(double v) { setField(scaleX_, v); }
    void setScaleY(double v) { setField(scaleY_, v); }
    void setRotation(double v) { setField(rotation_, v); }
    void setAlpha(double v) { setField(alpha_, v); }
    void setVisible(bool v);

    // Size of the bounds in the parent's space; setting it scales the object.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Pointer transparency and button behaviour.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    // Whether this kind of node can be a pointer target at all (art shapes and pictures are
    // not: a hit on them goes to the nearest container that can).
    virtual bool interactive() const { return true; }

    // Only what lies inside the mask's shape is shown and hit.
    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskUsers_ > 0; }

    std::shared_ptr<Container> parent() const { return parent_.lock(); }
    std::shared_ptr<Stage> stage() const;
    bool onStage() const { return stage() != nullptr; }
    std::shared_ptr<Runtime> runtime() const;
    void setRuntime(std::weak_ptr<Runtime> runtime) { runtime_ = std::move(runtime); }

    Matrix localMatrix() const { return Matrix::fromParts(x_, y_, scaleX_, scaleY_, rotation_); }
    void setMatrix(const Matrix& m);
    // From this object's space to the stage's.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // Bounds of this object and its children in its own space, and in another object's space
    // (the stage when `space` is null).
    virtual Rect localBounds() const { return {}; }
    Rect boundsIn(const DisplayObject* space) const;

    // Whether a point (in this object's space) lies on its drawn shape or that of a child.
    // Visibility of this object itself is not looked at (masks and hit areas may be
    // invisible); invisible children are skipped.
    virtual bool hitShape(Point local) const {
        (void)local;
        return false;
    }
    // Flash-style test of a stage point against the bounds or, with shapeFlag, the shape.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;

    std::uint64_t revision() const { return revision_; }
    // Marks the object as changed for the renderer.
    void invalidate();

    // Instance path from the application root, for messages ("menu.playBtn").
    std::string path() const;

    bool dispatchEvent(Event& event) override;

    // Called by whoever made the object (the art library, or a test building a tree in code)
    // once a shared reference owns it and its first frame is built, before any of its frame
    // scripts runs. Runs owned() the first time only.
    void finishConstruction() {
        if (constructed_) return;
        constructed_ = true;
        owned();
    }

    // This object as a shared T, or null while no shared reference owns it (or it is no T).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

    // Subscribes a method of this object to its own events, held weakly. The listener is the
    // pair (this object, method), as for addEventListener: listening again leaves one
    // subscription, and unlisten or removeEventListener with the same pair removes it.
    // Returns false, subscribing nothing, while no shared reference owns the object.
    template <class T, class E>
    bool listen(std::string_view type, void (T::*method)(E&)) {
        auto self = sharedAs<T>();
        if (!self) return false;
        addEventListener(type, self, method);
        return true;
    }
    template <class T, class E>
    void unlisten(std::string_view type, void (T::*method)(E&)) {
        removeEventListener(type, dynamic_cast<const T*>(this), method);
    }

  protected:
    // The rest of construction that needs a reference to the object (recording it in a
    // class-wide field, subscribing to others); see finishConstruction.
    virtual void owned() {}

    friend class Container;
    friend class Stage;
    void setParent(const std::shared_ptr<Container>& parent) { parent_ = parent; }
    virtual void stageChanged(bool /*added*/) {}
    void listenersChanged(std::string_view type) override;

  private:
    template <class V>
    void setField(V& field, V value) {
        if (field == value) return;
        field = value;
        invalidate();
    }

    std::string name_;
    std::string className_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    bool tabEnabled_ = false;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    std::weak_ptr<Container> parent_;
    std::weak_ptr<Runtime> runtime_;
    std::uint64_t revision_ = 1;
    bool constructed_ = false;
};

}  // namespace rt
