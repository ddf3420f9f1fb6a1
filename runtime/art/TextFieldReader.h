#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>

#include "art/Template.h"

namespace rt {

// Says what is wrong with an element of the file; it throws, never returns.
using NodeFailure = std::function<void(pugi::xml_node, const std::string&)>;

// Fills the field's template from a named <text> (its lines, format, width and wrapping);
// returns where the field's box lies in the text element's own space. A bad value goes to
// `fail` with the element it is on.
Matrix readTextField(pugi::xml_node c, TextTemplate& t, const NodeFailure& fail);

}  // namespace rt
