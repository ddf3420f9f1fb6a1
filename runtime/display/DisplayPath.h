#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/Geometry.h"

namespace rt {

class DisplayObject;
class Pointer;
class Stage;

// Script paths: instance names joined by dots from the application root's children (the
// root is the stage's first child); "@stage.NAME..." starts at the stage, "@stage" is the
// stage and "@root" the root; a part "#N" is the child at index N (for unnamed children).
namespace displaypath {

// The object at `path`, or null with `error` saying which part is missing.
std::shared_ptr<DisplayObject> find(const Stage& stage, std::string_view path, std::string& error);

// Empty when the object and its ancestors up to the stage are visible and on the stage;
// otherwise why not.
std::string whyHidden(const DisplayObject& object, std::string_view path);

// A stage point on the object's drawn shape where it (or one of its children) is the topmost
// pointer target: the one nearest the centre of its stage bounds (clipped to the stage).
std::optional<Point> pointerPoint(const Pointer& pointer, const Stage& stage,
                                  const std::shared_ptr<DisplayObject>& object);

// One line per object under (and including) `object`, pre-order:
// "dump PATH CLASS visible=V frame=F/N x=X y=Y". Unnamed art nodes (shapes, pictures) are
// left out; other unnamed nodes show as "#INDEX".
std::vector<std::string> dump(const std::shared_ptr<DisplayObject>& object,
                              const std::string& path);

// The class shown by dump: the symbol or class name, else the kind of node.
std::string className(const DisplayObject& object);

}  // namespace displaypath
}  // namespace rt
