#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/Geometry.h"
#include "display/Timeline.h"

namespace rt::svg {

// A value that does not parse; the caller adds the file and the element.
class BadValue : public std::runtime_error {
  public:
    explicit BadValue(const std::string& what) : std::runtime_error(what) {}
};

// The frames an element is on, as a flag per frame (index 1..frames; 0 unused).
using FrameSet = std::vector<bool>;
FrameSet allFrames(int frames);
// "2", "1-3" or "1-3,6", each frame within 1..frames.
FrameSet parseFrameRanges(std::string_view text, int frames);
// Back to inclusive ranges; empty when the set holds every frame.
std::vector<std::pair<int, int>> toRanges(const FrameSet& set);
FrameSet intersect(const FrameSet& a, const FrameSet& b);

// The most frames a timeline may have: over seven minutes at 24 frames a second.
constexpr int kMaxFrames = 10000;
// A whole number in 1..kMaxFrames.
int parseFrameCount(std::string_view text);
// "1:_forth,2:_left": (frame, label) in frame order.
std::vector<std::pair<int, std::string>> parseLabels(std::string_view text, int frames);
// "1: x=0 y=40 alpha=0; 20: x=0 y=0 alpha=1", in frame order.
std::vector<KeyFrame> parseKeys(std::string_view text, int frames);

// An SVG transform list (matrix, translate, scale, rotate, skewX, skewY).
Matrix parseTransform(std::string_view text);
// The display parts of a transform without skew, as Matrix::fromParts takes them. With
// `keepSkew` a skewing transform gives the parts of its translation, rotation and scale
// (what is left, fromParts(parts).inverted() * m, only skews) instead of failing.
struct Parts {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
};
Parts decompose(const Matrix& m, bool keepSkew = false);

double parseNumber(std::string_view text);
// A length in user units: a plain number or one in px (or pt).
double parseLength(std::string_view text);
// A CSS colour (#rgb, #rrggbb, rgb(r,g,b) or a basic name) as opaque ARGB.
std::uint32_t parseColor(std::string_view text);
bool parseFlag(std::string_view text);

// The value of one property in a style attribute ("fill:#fff;font-size:12px"), or empty.
std::string styleProperty(std::string_view style, std::string_view name);

std::string_view trim(std::string_view s);

// Whether a shape drawn from this path data (or polyline/polygon point list) has any area to
// fill: some subpath whose points do not all lie on one line. False when unsure (data that
// does not parse).
bool pathEnclosesArea(std::string_view d);
bool pointsEncloseArea(std::string_view points);

}  // namespace rt::svg
