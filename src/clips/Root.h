#pragma once

#include <memory>

#include "display/Clip.h"

namespace clips {

// The clip at the top of the display tree that holds `object` (the child of the stage), or
// null when the object is not on the stage.
std::shared_ptr<rt::Clip> rootOf(const rt::DisplayObject& object);

}  // namespace clips
