/*
 * Finds the stage's direct child above a given object by climbing the parent chain.
 */
#include "clips/Root.h"

#include "display/Stage.h"

namespace clips {

std::shared_ptr<rt::Clip> rootOf(const rt::DisplayObject& object) {
    std::shared_ptr<rt::Container> parent = object.parent();
    if (!parent) return nullptr;
    if (std::dynamic_pointer_cast<rt::Stage>(parent)) {
        // The object is the stage's child itself.
        auto self = std::const_pointer_cast<rt::EventDispatcher>(object.shared_from_this());
        return std::dynamic_pointer_cast<rt::Clip>(self);
    }
    // `parent` trails `up` by one level: for stage > root > menu > button it starts at menu, then
    // stands at root when `up` reaches the stage.
    for (auto up = parent->parent(); up; parent = up, up = up->parent())
        if (std::dynamic_pointer_cast<rt::Stage>(up))
            return std::dynamic_pointer_cast<rt::Clip>(parent);
    return nullptr;
}

}  // namespace clips
