#include "art/TextLimits.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/Attributes.h"
#include "system/FromChars.h"

namespace rt {

namespace {

constexpr double kMedium = 12;  // librsvg's font-size where nothing sets one
// Elements visited again through <use> before a file is refused: far above what art holds,
// and a bound on the work of references nested to multiply.
constexpr long kMaxUseVisits = 1'000'000;

std::string_view localName(const char* name) {
    std::string_view n(name);
    if (n.substr(0, 4) == "svg:") n.remove_prefix(4);
    return n;
}

bool holdsText(std::string_view n) {
    return n == "text" || n == "tspan" || n == "textPath" || n == "tref";
}

// The value without a stylesheet's "!important".
std::string_view valueOf(std::string_view v) {
    v = svg::trim(v);
    if (auto bang = v.rfind('!');
        bang != std::string_view::npos && svg::trim(v.substr(bang + 1)) == "important")
        v = svg::trim(v.substr(0, bang));
    return v;
}

// A declared font-size against the parent's (and the root's, for rem), or below zero when
// librsvg would not take it. An out-of-range number is taken as what it rounds to.
double resolve(std::string_view v, double parent, double root) {
    static const std::pair<std::string_view, double> keywords[] = {
        {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
        {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2}};
    for (auto& [k, f] : keywords)
        if (v == k) return kMedium * f;
    if (v == "larger") return parent * 1.2;
    if (v == "smaller") return parent / 1.2;
    if (v == "inherit" || v == "unset") return parent;
    if (v == "initial") return kMedium;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    double x = 0;
    auto [end, ec] = fromChars(v.data(), v.data() + v.size(), x);
    if (ec == std::errc::result_out_of_range) {
        auto e = v.find_first_of("eE");
        x = e != std::string_view::npos && e + 1 < v.size() && v[e + 1] == '-' ? 0 : HUGE_VAL;
        end = v.data() + std::min(v.find_first_not_of("0123456789.eE+-"), v.size());
    } else if (ec != std::errc()) {
        return -1;
    }
    if (x < 0 || std::isnan(x)) return -1;
    std::string unit(end, v.data() + v.size());
    for (auto& ch : unit) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::pair<std::string_view, double> absolute[] = {
        {"", 1},    {"px", 1},         {"pt", 4.0 / 3.0}, {"pc", 16},
        {"in", 96}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"q", 96 / 101.6}};
    for (auto& [u, f] : absolute)
        if (unit == u) return x * f;
    if (unit == "em") return x * parent;
    if (unit == "ex" || unit == "ch") return x * parent / 2;
    if (unit == "%") return x * parent / 100;
    if (unit == "rem") return x * root;
    // A unit this check does not know counts as at least an inch or an em.
    return x * std::max(parent, 96.0);
}

// Where the size in effect on an element was declared.
struct Source {
    double size = kMedium;
    pugi::xml_node node;  // null for the initial size
    std::string_view value;
};

// The element's own font-size (the largest of its declarations: the attribute, the style's
// font-size and the size in a font shorthand), or `parent`'s when it declares none.
Source ownSize(pugi::xml_node n, const Source& parent, double root) {
    Source best = parent;
    double found = -1;
    auto consider = [&](std::string_view v) {
        v = valueOf(v);
        double s = resolve(v, parent.size, root);
        if (s > found) {
            found = s;
            best = {s, n, v};
        }
    };
    if (auto a = n.attribute("font-size")) consider(a.value());
    std::string_view style = n.attribute("style").value();
    for (std::size_t start = 0; start < style.size();) {
        std::size_t end = std::min(style.find(';', start), style.size());
        std::string_view decl = style.substr(start, end - start);
        start = end + 1;
        auto colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = svg::trim(decl.substr(0, colon)), value = decl.substr(colon + 1);
        if (name == "font-size") {
            consider(value);
        } else if (name == "font") {
            // "italic bold 12px/30px sans-serif": any word of it may be the size (not the
            // line height after it).
            for (std::size_t w = 0; w < value.size();) {
                std::size_t e = std::min(value.find_first_of(" \t\n\r", w), value.size());
                std::string_view word = value.substr(w, e - w);
                if (!word.empty()) consider(word.substr(0, word.find('/')));
                w = e + 1;
            }
        }
    }
    return best;
}

// The characters of the element's own character data as drawn: runs of white space count as
// one, as librsvg collapses them.
long runLength(pugi::xml_node n) {
    long count = 0;
    bool space = false;
    for (auto c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
        for (const char* p = c.value(); *p; ++p) {
            auto byte = static_cast<unsigned char>(*p);
            if ((byte & 0xc0) == 0x80) continue;  // within a character
            bool blank = byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
            if (!blank || !space) ++count;
            space = blank;
        }
    }
    return count;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

}  // namespace

std::optional<std::string> oversizedText(
    pugi::xml_node root, const std::string& label,
    const std::function<std::string(pugi::xml_node)>& describe) {
    std::unordered_map<std::string_view, pugi::xml_node> byId;
    std::vector<pugi::xml_node> todo{root};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        if (auto id = n.attribute("id"); id && *id.value()) byId.emplace(id.value(), n);
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) todo.push_back(c);
    }
    double rootSize = ownSize(root, Source{}, kMedium).size;

    struct Item {
        pugi::xml_node node;
        Source parent;
        bool viaUse;
    };
    // Sizing is monotone: a referenced element checked once with a size needs no second
    // check with a smaller one.
    std::unordered_map<std::size_t, double> usedAt;
    long useVisits = 0;
    std::vector<Item> stack{{root, Source{}, false}};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        pugi::xml_node n = item.node;
        if (item.viaUse && ++useVisits > kMaxUseVisits)
            return label + ": " + describe(n) + ": drawn through <use> more than " +
                   std::to_string(kMaxUseVisits) + " times";
        Source here = ownSize(n, item.parent, rootSize);
        std::string_view tag = localName(n.name());
        // A link within text holds text of its own too.
        bool textual = holdsText(tag) || (tag == "a" && holdsText(localName(n.parent().name())));
        if (textual && !(here.size <= kMaxArtFontSize)) {
            std::string why = "font-size " + std::string(here.value);
            if (here.node != n) why += " (of " + describe(here.node) + ")";
            return label + ": " + describe(n) + ": " + why + " makes its text " +
                   number(here.size) + " units high; text may be at most " +
                   number(kMaxArtFontSize);
        }
        if (textual && !item.viaUse) {
            if (long run = runLength(n); run > kMaxTextRun)
                return label + ": " + describe(n) + ": " + std::to_string(run) +
                       " characters of text of its own, which librsvg lays out in time that "
                       "grows with their square; break it into <tspan>s of at most " +
                       std::to_string(kMaxTextRun);
        }
        if (tag == "use") {
            std::string_view href;
            for (auto a : n.attributes()) {
                std::string_view name(a.name());
                if (name == "href" || (name.size() > 5 && name.substr(name.size() - 5) == ":href"))
                    href = svg::trim(a.value());
            }
            if (href.size() > 1 && href.front() == '#') {
                if (auto it = byId.find(href.substr(1)); it != byId.end()) {
                    auto [at, fresh] = usedAt.emplace(it->second.hash_value(), here.size);
                    if (fresh || at->second < here.size) {
                        at->second = here.size;
                        stack.push_back({it->second, here, true});
                    }
                }
            }
        }
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) stack.push_back({c, here, item.viaUse});
    }
    return std::nullopt;
}

}  // namespace rt
