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
// The most characters in one run of text (the character data of one element): librsvg lays
// a run out in time that grows with the square of its length (10,000 characters take seconds
// a drawing), and text broken into <tspan>s costs it no more than their sum.
constexpr long kMaxTextRun = 1000;

// What is wrong, naming `label` and the element (as `describe` gives it), when a text element
// of the document would be drawn larger than kMaxArtFontSize or holds a run of more than
// kMaxTextRun characters. Its size is the one SVG resolves (inherited, relative units, the
// font shorthand, and what a <use> passes to what it draws); where declarations could
// disagree the largest counts. Expects stylesheets inlined.
std::optional<std::string> oversizedText(
    pugi::xml_node root, const std::string& label,
    const std::function<std::string(pugi::xml_node)>& describe);

}  // namespace rt
