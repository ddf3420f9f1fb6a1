#include "art/Attributes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace rt::svg {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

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
    void skipSeparator() {
        skipSpace();
        if (i < s.size() && s[i] == ',') ++i;
        skipSpace();
    }
    bool atEnd() {
        skipSpace();
        return i >= s.size();
    }
    bool number(double& out) {
        skipSpace();
        std::size_t start = i;
        if (i < s.size() && s[i] == '+') ++i;
        const char* b = s.data() + i;
        auto [end, ec] = std::from_chars(b, s.data() + s.size(), out);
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
    bool take(char c) {
        skipSpace();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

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

int frameNumber(std::string_view text, int frames, std::string_view whole) {
    text = trim(text);
    int f = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    bool digits = !text.empty() && end == text.data() + text.size();
    if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw BadValue(quoted(whole) + ": " + quoted(text) + " is not a frame number");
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

FrameSet allFrames(int frames) {
    FrameSet set(static_cast<std::size_t>(frames) + 1, true);
    set[0] = false;
    return set;
}

FrameSet parseFrameRanges(std::string_view text, int frames) {
    FrameSet set(static_cast<std::size_t>(frames) + 1, false);
    if (trim(text).empty()) throw BadValue("empty frame range");
    for (auto part : split(text, ',')) {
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

std::vector<std::pair<int, int>> toRanges(const FrameSet& set) {
    std::vector<std::pair<int, int>> out;
    int n = static_cast<int>(set.size()) - 1;
    bool every = true;
    for (int f = 1; f <= n; ++f) {
        if (!set[static_cast<std::size_t>(f)]) {
            every = false;
            continue;
        }
        if (!out.empty() && out.back().second == f - 1)
            out.back().second = f;
        else
            out.emplace_back(f, f);
    }
    if (every) return {};
    if (out.empty()) out.emplace_back(0, -1);  // on no frame at all
    return out;
}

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
    if (!whole || t.front() == '-' || (ec == std::errc() && n < 1))
        throw BadValue(quoted(text) + " is not a frame count (a whole number from 1)");
    // Each frame costs a flag per element and a step of every timeline walk.
    if (ec != std::errc() || n > kMaxFrames)
        throw BadValue(quoted(text) + " is more frames than a timeline may have (1.." +
                       std::to_string(kMaxFrames) + ")");
    return n;
}

std::vector<std::pair<int, std::string>> parseLabels(std::string_view text, int frames) {
    std::vector<std::pair<int, std::string>> out;
    for (auto part : split(text, ',')) {
        if (trim(part).empty()) continue;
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
    std::sort(out.begin(), out.end());
    return out;
}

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

Matrix parseTransform(std::string_view text) {
    Matrix m;
    Scanner sc{text};
    while (true) {
        sc.skipSeparator();
        if (sc.atEnd()) break;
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
            t.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate") {
            if (v.size() != 1 && v.size() != 3) want(1, 1);
            double r = v[0] * M_PI / 180.0;
            Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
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

Parts decompose(const Matrix& m, bool keepSkew) {
    Parts p;
    p.x = m.tx;
    p.y = m.ty;
    p.scaleX = std::hypot(m.a, m.b);
    if (p.scaleX == 0) throw BadValue("the transform scales it to nothing");
    double r = std::atan2(m.b, m.a);
    p.rotation = r * 180.0 / M_PI;
    p.scaleY = (m.a * m.d - m.b * m.c) / p.scaleX;
    double c = -std::sin(r) * p.scaleY, d = std::cos(r) * p.scaleY;
    double tol = 1e-6 * std::max(1.0, std::abs(p.scaleX) + std::abs(p.scaleY));
    if (p.scaleY == 0) throw BadValue("the transform scales it to nothing");
    if (!keepSkew && (std::abs(c - m.c) > tol || std::abs(d - m.d) > tol))
        throw BadValue("the transform skews it (only translate, scale and rotate are allowed)");
    return p;
}

double parseNumber(std::string_view text) {
    Scanner sc{text};
    double v = 0;
    if (!sc.number(v) || !sc.atEnd()) throw BadValue(quoted(text) + " is not a number");
    return v;
}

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
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (ec != std::errc() || end != hex.data() + hex.size()) throw bad();
        if (hex.size() == 3)
            v = ((v & 0xf00) << 12 | (v & 0xf00) << 8) | ((v & 0x0f0) << 8 | (v & 0x0f0) << 4) |
                ((v & 0x00f) << 4 | (v & 0x00f));
        else if (hex.size() != 6)
            throw bad();
        return 0xff000000u | v;
    }
    if (t.substr(0, 4) == "rgb(" && t.back() == ')') {
        Scanner sc{t.substr(4, t.size() - 5)};
        double c[3];
        for (int i = 0; i < 3; ++i) {
            if (i) sc.skipSeparator();
            if (!sc.number(c[i])) throw bad();
            c[i] = std::clamp(std::round(c[i]), 0.0, 255.0);
        }
        if (!sc.atEnd()) throw bad();
        return 0xff000000u | static_cast<std::uint32_t>(c[0]) << 16 |
               static_cast<std::uint32_t>(c[1]) << 8 | static_cast<std::uint32_t>(c[2]);
    }
    if (auto it = names.find(t); it != names.end()) return 0xff000000u | it->second;
    throw bad();
}

bool parseFlag(std::string_view text) {
    auto t = trim(text);
    if (t == "1" || t == "true") return true;
    if (t == "0" || t == "false") return false;
    throw BadValue(quoted(text) + " is not 0 or 1");
}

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

}  // namespace rt::svg
