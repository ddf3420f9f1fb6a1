#pragma once

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>

namespace rt {

// The largest font-size, in user units, of text in the art. librsvg aborts the process while
// laying out text of about two million units, so text that librsvg draws is held to the cap
// that named text fields keep.
constexpr double kMaxArtFontSize = 1000;

// What is wrong, naming `label` and the element (as `describe` gives it), when a text element
// of the document would be drawn larger than kMaxArtFontSize: its size as SVG resolves it
// (inherited, relative units, the font shorthand, and what a <use> passes to what it draws).
// Where declarations could disagree the largest counts. Expects stylesheets inlined.
std::optional<std::string> oversizedText(
    pugi::xml_node root, const std::string& label,
    const std::function<std::string(pugi::xml_node)>& describe);

}  // namespace rt
