/*
 * Turns the text of SVG attributes into values: frame sets, labels, key frames, matrices, lengths,
 * colours and flags, and tells whether a path or a point list encloses any area. Lists are cut up
 * by a splitter or read by a small scanner that moves an index along the text, and the numbers end
 * in one strict reader. The parsers throw BadValue with the offending text quoted, while the two
 * area tests answer false for text they cannot read. A parsed transform can be taken apart into
 * position, scale and rotation. The functions keep no state from one call to the next.
 */
#include "art/Attributes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "system/FromChars.h"

namespace rt::svg {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns an owned string, so the messages built from it do not depend on the life of the
// attribute text.
std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Reads numbers from an SVG-style list ("1,2 -3.5e2").
struct Scanner {
    std::string_view s;
    std::size_t i = 0;

    void skipSpace() {
        while (i < s.size() && isSpace(s[i])) ++i;
    }
    // Steps over one comma at most. In "1,,2" the second comma stays where it is, so the next
    // number() fails and the list is refused.
    void skipSeparator() {
        skipSpace();
        if (i < s.size() && s[i] == ',') ++i;
        skipSpace();
    }
    // Skips spaces before it looks, which is why trailing spaces do not count as leftover text.
    bool atEnd() {
        skipSpace();
        return i >= s.size();
    }
    // On failure the index goes back to where the number would have begun, so the caller can try
    // something else there; `out` may have been written all the same.
    bool number(double& out) {
        skipSpace();
        std::size_t start = i;
        // The plus is stepped over by hand, as from_chars takes a leading minus but no plus.
        if (i < s.size() && s[i] == '+') ++i;
        const char* b = s.data() + i;
        auto [end, ec] = fromChars(b, s.data() + s.size(), out);
        // The check for a finite value refuses words such as "inf" and "nan", which from_chars
        // would otherwise read as numbers.
        if (ec != std::errc() || !std::isfinite(out)) {
            i = start;
            return false;
        }
        i = static_cast<std::size_t>(end - s.data());
        return true;
    }
    bool integer(int& out) {
        skipSpace();
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), out);
        if (ec != std::errc()) return false;
        i = static_cast<std::size_t>(end - s.data());
        return true;
    }
    // Moves on only when `c` is next, apart from spaces, so it serves as a test as well.
    bool take(char c) {
        skipSpace();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

// Keeps empty pieces: "a,,b" gives three and an empty text gives one, so each caller decides
// whether a blank piece is an error. The pieces are views into `s` and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        auto at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

// Reads one frame number, 1 to `frames`. `whole` is the full attribute, used in messages so that
// the author can find the faulty piece.
int frameNumber(std::string_view text, int frames, std::string_view whole) {
    text = trim(text);
    int f = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    // An overflowing number still has all its digits consumed, so it passes this test and is
    // reported below as out of range, not as something that is no number.
    bool digits = !text.empty() && end == text.data() + text.size();
    if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw BadValue(quoted(whole) + ": " + quoted(text) + " is not a frame number");
    // After an overflow `f` was never set, so the message shows the text itself.
    if (ec != std::errc())
        throw BadValue(quoted(whole) + ": frame " + std::string(text) + " is outside 1.." +
                       std::to_string(frames));
    if (f < 1 || f > frames)
        throw BadValue(quoted(whole) + ": frame " + std::to_string(f) + " is outside 1.." +
                       std::to_string(frames));
    return f;
}

}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A FrameSet has one slot more than there are frames, so that a frame's number is its index. Slot
// 0 stands for no frame and stays false.
FrameSet allFrames(int frames) {
    FrameSet set(static_cast<std::size_t>(frames) + 1, true);
    set[0] = false;
    return set;
}

// Reads lists such as "1-3, 7", which for 10 frames sets slots 1, 2, 3 and 7. Overlapping parts
// simply add up. A blank part, as in "1,,3", is refused by frameNumber.
FrameSet parseFrameRanges(std::string_view text, int frames) {
    FrameSet set(static_cast<std::size_t>(frames) + 1, false);
    if (trim(text).empty()) throw BadValue("empty frame range");
    for (auto part : split(text, ',')) {
        // The split is at the first dash, so "3--1" reads its end as -1 and is refused as out of
        // range, while "-3" has a blank start and is refused as no number.
        auto dash = part.find('-');
        int a =
            frameNumber(dash == std::string_view::npos ? part : part.substr(0, dash), frames, text);
        int b =
            dash == std::string_view::npos ? a : frameNumber(part.substr(dash + 1), frames, text);
        if (b < a)
            throw BadValue(quoted(text) + ": range " + quoted(trim(part)) + " runs backwards");
        for (int f = a; f <= b; ++f) set[static_cast<std::size_t>(f)] = true;
    }
    return set;
}

// The reverse of parseFrameRanges, with two special results that callers must tell apart: an empty
// list means every frame, and the single pair (0, -1) means none. For 10 frames, slots 1, 2, 3 and
// 7 give (1, 3) and (7, 7).
std::vector<std::pair<int, int>> toRanges(const FrameSet& set) {
    std::vector<std::pair<int, int>> out;
    int n = static_cast<int>(set.size()) - 1;
    bool every = true;
    for (int f = 1; f <= n; ++f) {
        if (!set[static_cast<std::size_t>(f)]) {
            every = false;
            continue;
        }
        // Frames come in rising order, so a frame either extends the last range or starts a new
        // one.
        if (!out.empty() && out.back().second == f - 1)
            out.back().second = f;
        else
            out.emplace_back(f, f);
    }
    if (every) return {};
    if (out.empty()) out.emplace_back(0, -1);  // on no frame at all
    return out;
}

// The result is as long as `a`; slots that `b` does not have come out false.
FrameSet intersect(const FrameSet& a, const FrameSet& b) {
    FrameSet out(a.size(), false);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) out[i] = a[i] && b[i];
    return out;
}

int parseFrameCount(std::string_view text) {
    auto t = trim(text);
    int n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    bool whole = !t.empty() && end == t.data() + t.size() &&
                 (ec == std::errc() || ec == std::errc::result_out_of_range);
    // Overflow is let through here so that a huge count is reported as too many frames. A minus is
    // tested by its sign, because a negative number that overflows leaves `n` at 0 and could not
    // be told from a large one.
    if (!whole || t.front() == '-' || (ec == std::errc() && n < 1))
        throw BadValue(quoted(text) + " is not a frame count (a whole number from 1)");
    // Each frame costs a flag per element and a step of every timeline walk.
    if (ec != std::errc() || n > kMaxFrames)
        throw BadValue(quoted(text) + " is more frames than a timeline may have (1.." +
                       std::to_string(kMaxFrames) + ")");
    return n;
}

// Reads "1:idle, 10:run" into pairs sorted by frame. Blank parts are skipped, so a trailing comma
// does no harm and a blank text gives no labels. Frames and labels must each be unique.
std::vector<std::pair<int, std::string>> parseLabels(std::string_view text, int frames) {
    std::vector<std::pair<int, std::string>> out;
    for (auto part : split(text, ',')) {
        if (trim(part).empty()) continue;
        // The first colon ends the frame number, so a label may hold further colons, though no
        // comma.
        auto colon = part.find(':');
        if (colon == std::string_view::npos)
            throw BadValue(quoted(text) + ": " + quoted(trim(part)) + " is not frame:label");
        int f = frameNumber(part.substr(0, colon), frames, text);
        std::string label(trim(part.substr(colon + 1)));
        if (label.empty())
            throw BadValue(quoted(text) + ": frame " + std::to_string(f) + " has an empty label");
        for (auto& [of, ol] : out) {
            if (of == f)
                throw BadValue(quoted(text) + ": frame " + std::to_string(f) + " has two labels");
            if (ol == label)
                throw BadValue(quoted(text) + ": label " + quoted(label) + " is used twice");
        }
        out.emplace_back(f, std::move(label));
    }
    // No two pairs share a frame, so sorting the pairs orders them by frame alone.
    std::sort(out.begin(), out.end());
    return out;
}

// Reads "1: x=0 alpha=1; 10: x=50" into keys sorted by frame. Blank parts are skipped, but unlike
// parseLabels a text with no key at all is an error. Properties that a key does not name keep what
// a new KeyFrame holds.
std::vector<KeyFrame> parseKeys(std::string_view text, int frames) {
    std::vector<KeyFrame> out;
    for (auto part : split(text, ';')) {
        if (trim(part).empty()) continue;
        auto colon = part.find(':');
        if (colon == std::string_view::npos)
            throw BadValue(quoted(text) + ": " + quoted(trim(part)) +
                           " is not \"frame: name=value ...\"");
        KeyFrame k;
        k.frame = frameNumber(part.substr(0, colon), frames, text);
        for (auto& o : out)
            if (o.frame == k.frame)
                throw BadValue(quoted(text) + ": frame " + std::to_string(k.frame) +
                               " is keyed twice");
        std::string_view rest = part.substr(colon + 1);
        std::size_t i = 0;
        while (true) {
            while (i < rest.size() && (isSpace(rest[i]) || rest[i] == ',')) ++i;
            if (i >= rest.size()) break;
            std::size_t j = i;
            while (j < rest.size() && !isSpace(rest[j]) && rest[j] != ',') ++j;
            std::string_view item = rest.substr(i, j - i);
            i = j;
            auto eq = item.find('=');
            if (eq == std::string_view::npos)
                throw BadValue(quoted(text) + ": " + quoted(item) + " is not name=value");
            std::string_view prop = item.substr(0, eq);
            double v = 0;
            try {
                v = parseNumber(item.substr(eq + 1));
            } catch (const BadValue&) {
                // The error of parseNumber would quote just the piece after the equals sign; this
                // one names the whole attribute and the item.
                throw BadValue(quoted(text) + ": " + quoted(item) + " has no number");
            }
            if (prop == "x")
                k.x = v;
            else if (prop == "y")
                k.y = v;
            else if (prop == "scale")
                k.scaleX = k.scaleY = v;
            else if (prop == "scaleX")
                k.scaleX = v;
            else if (prop == "scaleY")
                k.scaleY = v;
            else if (prop == "rotation")
                k.rotation = v;
            else if (prop == "alpha")
                k.alpha = v;
            else
                throw BadValue(quoted(text) + ": unknown property " + quoted(prop) +
                               " (x, y, scale, scaleX, scaleY, rotation, alpha)");
        }
        out.push_back(k);
    }
    if (out.empty()) throw BadValue(quoted(text) + " has no keys");
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

// Multiplies the listed functions from left to right, so the last one acts on a point first, as in
// SVG: "translate(10,0) scale(2)" takes x = 3 to 6 and then to 16. A blank text gives the matrix
// as constructed.
Matrix parseTransform(std::string_view text) {
    Matrix m;
    Scanner sc{text};
    while (true) {
        sc.skipSeparator();
        if (sc.atEnd()) break;
        // The name ends at the first character that is no letter. The cast is needed because
        // isalpha is undefined for negative char values.
        std::size_t start = sc.i;
        while (sc.i < text.size() && std::isalpha(static_cast<unsigned char>(text[sc.i]))) ++sc.i;
        std::string_view name = text.substr(start, sc.i - start);
        if (name.empty() || !sc.take('('))
            throw BadValue("transform " + quoted(text) + " is malformed");
        std::vector<double> v;
        double d = 0;
        while (true) {
            sc.skipSeparator();
            if (sc.take(')')) break;
            if (!sc.number(d)) throw BadValue("transform " + quoted(text) + " is malformed");
            v.push_back(d);
        }
        // Must run before `v` is indexed, as it is what guarantees that the values exist.
        auto want = [&](std::size_t lo, std::size_t hi) {
            if (v.size() < lo || v.size() > hi)
                throw BadValue("transform " + quoted(text) + ": wrong number of values for " +
                               std::string(name));
        };
        Matrix t;
        if (name == "matrix") {
            want(6, 6);
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate") {
            want(1, 2);
            t.tx = v[0];
            t.ty = v.size() > 1 ? v[1] : 0;
        } else if (name == "scale") {
            want(1, 2);
            t.a = v[0];
            // One value scales both axes alike, whereas a missing second value of translate means
            // 0.
            t.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate") {
            // Rotate takes 1 or 3 values but not 2, which one range cannot say. Any other count
            // reaches want(1, 1), which then throws.
            if (v.size() != 1 && v.size() != 3) want(1, 1);
            double r = v[0] * M_PI / 180.0;
            Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            // Turning about a point means moving that point to the origin, rotating, and moving it
            // back; read the product from right to left.
            if (v.size() == 3)
                t = Matrix{1, 0, 0, 1, v[1], v[2]} * rot * Matrix{1, 0, 0, 1, -v[1], -v[2]};
            else
                t = rot;
        } else if (name == "skewX") {
            want(1, 1);
            t.c = std::tan(v[0] * M_PI / 180.0);
        } else if (name == "skewY") {
            want(1, 1);
            t.b = std::tan(v[0] * M_PI / 180.0);
        } else {
            throw BadValue("transform " + quoted(text) + ": unknown " + quoted(name));
        }
        m = m * t;
    }
    return m;
}

// Splits a matrix into position, rotation in degrees and two scales. With `keepSkew` a skew is
// dropped without an error, so the parts then no longer rebuild the matrix.
Parts decompose(const Matrix& m, bool keepSkew) {
    Parts p;
    p.x = m.tx;
    p.y = m.ty;
    // The length of the first column is never negative, so a mirror shows up in scaleY instead:
    // matrix(-1,0,0,1,0,0) becomes scaleX 1, rotation 180 and scaleY -1.
    p.scaleX = std::hypot(m.a, m.b);
    if (p.scaleX == 0) throw BadValue("the transform scales it to nothing");
    double r = std::atan2(m.b, m.a);
    p.rotation = r * 180.0 / M_PI;
    // The determinant is the product of both scales, sign included. The division relies on the
    // zero check above.
    p.scaleY = (m.a * m.d - m.b * m.c) / p.scaleX;
    // This is the second column as rotation and scaleY alone would give it. If the real one
    // differs by more than the tolerance, the matrix holds a skew.
    double c = -std::sin(r) * p.scaleY, d = std::cos(r) * p.scaleY;
    // The tolerance grows with the scales, because rounding errors do, and is at least 1e-6.
    double tol = 1e-6 * std::max(1.0, std::abs(p.scaleX) + std::abs(p.scaleY));
    if (p.scaleY == 0) throw BadValue("the transform scales it to nothing");
    if (!keepSkew && (std::abs(c - m.c) > tol || std::abs(d - m.d) > tol))
        throw BadValue("the transform skews it (only translate, scale and rotate are allowed)");
    return p;
}

// The whole text has to be one number: spaces around it are fine, but "12px" and "1 2" are
// refused.
double parseNumber(std::string_view text) {
    Scanner sc{text};
    double v = 0;
    if (!sc.number(v) || !sc.atEnd()) throw BadValue(quoted(text) + " is not a number");
    return v;
}

// Returns pixels; a plain number is taken as pixels already. "1in" gives 96 and "10mm" about 37.8.
// Relative units such as em or % match no entry and end as an error.
double parseLength(std::string_view text) {
    auto t = trim(text);
    double factor = 1;
    // Absolute units at 96 pixels an inch, as Inkscape and librsvg take them.
    static const std::pair<std::string_view, double> units[] = {
        {"px", 1},         {"pt", 4.0 / 3.0}, {"pc", 16},        {"in", 96},
        {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"Q", 96 / 101.6},
    };
    for (auto& [unit, f] : units)
        if (t.size() > unit.size() && t.substr(t.size() - unit.size()) == unit) {
            t.remove_suffix(unit.size());
            factor = f;
            break;
        }
    try {
        return parseNumber(t) * factor;
    } catch (const BadValue&) {
        throw BadValue(quoted(text) + " is not a length in px (or pt, pc, in, mm, cm, Q)");
    }
}

// Returns 0xAARRGGBB with alpha always 255. Names are matched as written, so "Red" is refused.
std::uint32_t parseColor(std::string_view text) {
    static const std::map<std::string_view, std::uint32_t> names = {
        {"black", 0x000000}, {"white", 0xffffff},   {"red", 0xff0000},    {"green", 0x008000},
        {"blue", 0x0000ff},  {"yellow", 0xffff00},  {"cyan", 0x00ffff},   {"magenta", 0xff00ff},
        {"gray", 0x808080},  {"grey", 0x808080},    {"silver", 0xc0c0c0}, {"maroon", 0x800000},
        {"olive", 0x808000}, {"lime", 0x00ff00},    {"aqua", 0x00ffff},   {"teal", 0x008080},
        {"navy", 0x000080},  {"fuchsia", 0xff00ff}, {"purple", 0x800080}, {"orange", 0xffa500}};
    auto t = trim(text);
    auto bad = [&] {
        return BadValue("colour " + quoted(text) +
                        " is not #rgb, #rrggbb, rgb(r,g,b) or a basic name");
    };
    if (!t.empty() && t[0] == '#') {
        auto hex = t.substr(1);
        unsigned v = 0;
        // Digits are checked first and their count after, so other lengths, such as eight digits
        // with an alpha, are refused as well.
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (ec != std::errc() || end != hex.data() + hex.size()) throw bad();
        // Each digit is doubled: "#f80" reads as 0xf80, its digits spread to ff, 88 and 00, and
        // the result is 0xffff8800.
        if (hex.size() == 3)
            v = ((v & 0xf00) << 12 | (v & 0xf00) << 8) | ((v & 0x0f0) << 8 | (v & 0x0f0) << 4) |
                ((v & 0x00f) << 4 | (v & 0x00f));
        else if (hex.size() != 6)
            throw bad();
        return 0xff000000u | v;
    }
    if (t.substr(0, 4) == "rgb(" && t.back() == ')') {
        // The slice drops "rgb(" and the closing bracket, five characters in all.
        Scanner sc{t.substr(4, t.size() - 5)};
        double c[3];
        for (int i = 0; i < 3; ++i) {
            if (i) sc.skipSeparator();
            if (!sc.number(c[i])) throw bad();
            // Out-of-range and fractional values are brought in, not refused: rgb(300, -5, 12.6)
            // becomes 255, 0, 13. A percent sign is not read and makes the colour bad.
            c[i] = std::clamp(std::round(c[i]), 0.0, 255.0);
        }
        if (!sc.atEnd()) throw bad();
        return 0xff000000u | static_cast<std::uint32_t>(c[0]) << 16 |
               static_cast<std::uint32_t>(c[1]) << 8 | static_cast<std::uint32_t>(c[2]);
    }
    if (auto it = names.find(t); it != names.end()) return 0xff000000u | it->second;
    throw bad();
}

// Takes just these four spellings, in lower case; a blank text throws and does not count as false.
bool parseFlag(std::string_view text) {
    auto t = trim(text);
    if (t == "1" || t == "true") return true;
    if (t == "0" || t == "false") return false;
    throw BadValue(quoted(text) + " is not 0 or 1");
}

// Returns the value of the last declaration of `name`, or an empty string if there is none, so a
// missing property and a blank one look the same. Declarations without a colon are passed over.
std::string styleProperty(std::string_view style, std::string_view name) {
    std::string found;
    for (auto decl : split(style, ';')) {
        auto colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        if (trim(decl.substr(0, colon)) != name) continue;
        std::string_view value = trim(decl.substr(colon + 1));
        // What a stylesheet marks important, written into the style, is the value all the same.
        if (auto bang = value.rfind('!');
            bang != std::string_view::npos && trim(value.substr(bang + 1)) == "important")
            value = trim(value.substr(0, bang));
        found = std::string(value);
    }
    return found;
}

namespace {

// The points of one subpath, ends and control points alike: a curve lies within their hull, so
// when they are all on one line the subpath has no area.
class Flatness {
  public:
    void add(Point p) { points_.push_back(p); }
    // Judges the subpath collected so far and drops its points, so that two flat subpaths lying
    // apart are not taken together for an area. Once an area is found the answer stays true.
    void close() {
        if (!area_) area_ = hasArea();
        points_.clear();
    }
    void markArea() { area_ = true; }
    // Closes the last subpath first, since one that was never closed explicitly still has points
    // waiting to be judged.
    bool anyArea() {
        close();
        return area_;
    }

  private:
    bool hasArea() const {
        if (points_.size() < 3) return false;
        Point a = points_.front();
        // The point farthest from the first fixes the line, so near neighbours do not.
        Point b = a;
        double far = 0;
        for (Point p : points_) {
            double d = std::hypot(p.x - a.x, p.y - a.y);
            if (d > far) {
                far = d;
                b = p;
            }
        }
        if (far == 0) return false;
        for (Point p : points_) {
            // The cross product divided by the length of a-b is the distance of `p` from the line.
            // For (0,0), (10,0) and (5,1) the line is 10 long, the product is 10 and the distance
            // 1.
            double off = std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / far;
            // The bound is relative to the subpath's size, so the answer does not change when a
            // drawing is scaled.
            if (off > 1e-9 * far) return true;
        }
        return false;
    }

    std::vector<Point> points_;
    bool area_ = false;
};

}  // namespace

// Walks the path data and hands end points and control points to Flatness. Open subpaths count
// like closed ones: "M0 0 10 0 10 10" encloses an area with no Z. Malformed data returns false at
// once, even if an area came before it, so callers cannot tell it from a flat path.
bool pathEnclosesArea(std::string_view d) {
    Scanner sc{d};
    Flatness shape;
    // `cur` is the pen, `start` the point where Z returns to, and `lastControl` the control point
    // that a following S or T mirrors.
    Point cur, start, lastControl;
    char cmd = 0, prev = 0;
    auto read = [&](double& v) {
        sc.skipSeparator();
        return sc.number(v);
    };
    auto readPoint = [&](bool relative, Point& p) {
        if (!read(p.x) || !read(p.y)) return false;
        if (relative) p = {cur.x + p.x, cur.y + p.y};
        return true;
    };
    // Arc flags are single digits and may run together ("a5 5 0 011 1").
    auto readFlag = [&](bool& f) {
        // The digit is taken directly, as number() would read "011" as the single value 11.
        sc.skipSeparator();
        if (sc.i >= d.size() || (d[sc.i] != '0' && d[sc.i] != '1')) return false;
        f = d[sc.i++] == '1';
        return true;
    };
    while (!sc.atEnd()) {
        sc.skipSeparator();
        char c = d[sc.i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (cmd == 0 && c != 'M' && c != 'm') return false;  // a path starts with a move
            // The command stays in force until the next letter, which is how further values
            // without a letter repeat it.
            cmd = c;
            ++sc.i;
        } else if (cmd == 0 || cmd == 'z' || cmd == 'Z') {
            return false;  // numbers with no command to repeat
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        Point p, c1, c2;
        switch (up) {
            case 'M':
                if (!readPoint(rel, p)) return false;
                shape.close();
                cur = start = p;
                shape.add(p);
                // This also means `prev` records a line after a move, which is right for S and T,
                // as neither follows a curve there.
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            case 'L':
                if (!readPoint(rel, p)) return false;
                cur = p;
                shape.add(p);
                break;
            case 'H':
                if (!read(p.x)) return false;
                cur.x = rel ? cur.x + p.x : p.x;
                shape.add(cur);
                break;
            case 'V':
                if (!read(p.y)) return false;
                cur.y = rel ? cur.y + p.y : p.y;
                shape.add(cur);
                break;
            case 'C':
                // `cur` is moved only after all three points are read, because the relative ones
                // each count from where the curve begins and not from one another.
                if (!readPoint(rel, c1) || !readPoint(rel, c2) || !readPoint(rel, p)) return false;
                shape.add(c1);
                shape.add(c2);
                shape.add(p);
                lastControl = c2;
                cur = p;
                break;
            case 'S':
            case 'T': {
                bool cubic = up == 'S';
                char pu = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                // Mirroring needs a previous curve of the same kind, cubic for S and quadratic for
                // T. Otherwise the control point falls on the current point.
                bool follows = cubic ? (pu == 'C' || pu == 'S') : (pu == 'Q' || pu == 'T');
                // The mirror runs through the current point: with the pen at (10, 0) and the last
                // control at (8, 3), the new one is (12, -3).
                c1 = follows ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                if (cubic && !readPoint(rel, c2)) return false;
                if (!readPoint(rel, p)) return false;
                shape.add(c1);
                if (cubic) shape.add(c2);
                shape.add(p);
                // T has no control point in the text, so the mirrored one is stored, which lets a
                // chain of T commands carry on from it.
                lastControl = cubic ? c2 : c1;
                cur = p;
                break;
            }
            case 'Q':
                if (!readPoint(rel, c1) || !readPoint(rel, p)) return false;
                shape.add(c1);
                shape.add(p);
                lastControl = c1;
                cur = p;
                break;
            case 'A': {
                double rx = 0, ry = 0, turn = 0;
                bool large = false, sweep = false;
                if (!read(rx) || !read(ry) || !read(turn) || !readFlag(large) || !readFlag(sweep) ||
                    !readPoint(rel, p))
                    return false;
                // An arc between two points bulges off their line; with a zero radius it is one.
                if (rx != 0 && ry != 0 && (p.x != cur.x || p.y != cur.y)) shape.markArea();
                shape.add(p);
                cur = p;
                break;
            }
            case 'Z':
                cur = start;
                // Closing empties the point list, so the start has to be added after it. If
                // nothing more is drawn, that lone point is no area.
                shape.close();
                shape.add(start);  // drawing on after a close starts from the subpath's start
                break;
            default:
                return false;
        }
        prev = cmd;
    }
    return shape.anyArea();
}

// Reads the pairs of a polygon or polyline as a single subpath. An odd number of values, or one
// that cannot be read, returns false.
bool pointsEncloseArea(std::string_view points) {
    Scanner sc{points};
    Flatness shape;
    Point p;
    while (!sc.atEnd()) {
        sc.skipSeparator();
        if (!sc.number(p.x)) return false;
        sc.skipSeparator();
        if (!sc.number(p.y)) return false;
        shape.add(p);
    }
    return shape.anyArea();
}

}  // namespace rt::svg
