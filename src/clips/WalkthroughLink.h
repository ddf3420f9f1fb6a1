#pragma once

#include <string>
#include <string_view>

#include "display/DisplayObject.h"

namespace clips {

// A text as one value of an address's query: every byte but the unreserved letters, digits and
// "-._~" percent-encoded (UTF-8 byte by byte).
std::string queryValue(std::string_view text);

// The walkthrough page's address built from the link settings, or empty when links are off
// or no page is set. The site tag and the game's name are percent-encoded.
std::string walkthroughAddress();

// Opens the walkthrough page in a new browser window. A failure is logged under `logClass`
// and swallowed: the control stays usable.
void openWalkthrough(const rt::DisplayObject& from, std::string_view logClass);

}  // namespace clips
