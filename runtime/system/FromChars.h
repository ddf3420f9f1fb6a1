#pragma once

#include <charconv>

namespace rt {

// std::from_chars for a double in the general format: the same text taken, the same end, the
// same errors, and on an error the value untouched. Some standard libraries (the browser
// build's among them) have no floating-point from_chars; there the hand-made one below is it.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The hand-made one, on every build, so that it is tested where the library's can check it.
std::from_chars_result fromCharsByHand(const char* first, const char* last, double& value);

}  // namespace rt
