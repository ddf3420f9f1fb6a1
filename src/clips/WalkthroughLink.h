#pragma once

#include <string>
#include <string_view>

#include "display/DisplayObject.h"

namespace clips {

// The walkthrough page's address built from the link settings, or empty when links are off
// or no page is set.
std::string walkthroughAddress();

// Opens the walkthrough page in a new browser window. A failure is logged under `logClass`
// and swallowed: the control stays usable.
void openWalkthrough(const rt::DisplayObject& from, std::string_view logClass);

}  // namespace clips
