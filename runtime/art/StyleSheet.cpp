/*
 * Moves the CSS rules of an SVG document's style elements into the style attributes of the
 * elements they match. inlineStyleSheets gathers elements and sheets in document order, then
 * readSheet turns each sheet into Rule values, with SelectorReader parsing the selectors. What the
 * reader cannot resolve is returned as text and put back into its style element. Afterwards the
 * rules are tried on the gathered elements by matches, and the declarations found are joined in
 * cascade order. Rules from all sheets share one vector, so an index in it also gives the order of
 * appearance.
 */
#include "art/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/Attributes.h"

namespace rt {

namespace {

// Dropping the prefix lets `svg:rect` in the document match a plain `rect` in a selector.
std::string_view localName(const char* name) {
    std::string_view n(name);
    if (n.substr(0, 4) == "svg:") n.remove_prefix(4);
    return n;
}

// One compound selector: `rect.a#b[x="1"]:first-child`.
struct Compound {
    struct Attribute {
        std::string name;
        char op = 0;  // 0: present; '=', '~', '|', '^', '$', '*': as CSS writes them before '='
        std::string value;
    };
    // Stands for the positions a*n+b with n from 0 up, counted from 1; `2n+1` is a = 2, b = 1. A
    // compound can hold several, and an element has to satisfy all of them.
    struct Nth {
        int a = 0, b = 0;
        bool fromEnd = false, ofType = false;
    };
    std::string type;  // empty: any element
    std::vector<std::string> ids, classes;
    std::vector<Attribute> attributes;
    std::vector<Nth> nths;
    bool root = false;
};

// combinators[k] joins parts[k] and parts[k + 1], so there is one fewer of them: `g > .a rect` has
// three parts and the combinators '>' and ' '.
struct Selector {
    std::vector<Compound> parts;    // left to right
    std::vector<char> combinators;  // between the parts: ' ', '>', '+', '~'
    int specificity = 0;
};

struct Declaration {
    std::string text;  // "name:value"
    bool important = false;
};

struct Rule {
    std::vector<Selector> selectors;
    std::vector<Declaration> declarations;
};

// Bytes from 0x80 up count as name characters, which lets UTF-8 names through whole. The cast
// matters because isalnum is undefined for negative values.
bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Reads the selectors this library resolves; anything else is not read (nullopt).
class SelectorReader {
  public:
    explicit SelectorReader(std::string_view text) : s_(svg::trim(text)) {}

    // Alternates between a compound and a combinator until the text ends. A selector ending in a
    // combinator, such as `g >`, fails because the next compound finds nothing to read.
    std::optional<Selector> read() {
        Selector sel;
        int ids = 0, classes = 0, types = 0;
        while (true) {
            Compound c;
            if (!compound(c)) return std::nullopt;
            ids += static_cast<int>(c.ids.size());
            classes += static_cast<int>(c.classes.size() + c.attributes.size() + c.nths.size()) +
                       (c.root ? 1 : 0);
            types += c.type.empty() ? 0 : 1;
            sel.parts.push_back(std::move(c));
            // Space is only a combinator when no symbol follows it: in `g > rect` the '>' wins and
            // the space around it is skipped.
            bool space = skipSpace();
            if (i_ >= s_.size()) break;
            char comb = s_[i_];
            if (comb == '>' || comb == '+' || comb == '~') {
                ++i_;
                skipSpace();
            } else if (space) {
                comb = ' ';
            } else {
                return std::nullopt;
            }
            sel.combinators.push_back(comb);
        }
        // Packs the three counts into one comparable number: `#a .b rect` gives 10000 + 100 + 1 =
        // 10101. Capping each at 99 keeps a large count from spilling into the next higher rank.
        sel.specificity =
            std::min(ids, 99) * 10000 + std::min(classes, 99) * 100 + std::min(types, 99);
        return sel;
    }

  private:
    bool skipSpace() {
        std::size_t from = i_;
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        return i_ > from;
    }

    std::string ident() {
        std::size_t from = i_;
        while (i_ < s_.size() && identChar(s_[i_])) ++i_;
        return std::string(s_.substr(from, i_ - from));
    }

    // Reads as far as the characters belong to this compound and leaves i_ on the first one that
    // does not. `any` rejects an empty compound, as between the commas of `a,,b`.
    bool compound(Compound& c) {
        bool any = false;
        if (i_ < s_.size() && s_[i_] == '*') {
            ++i_;
            any = true;
        } else if (i_ < s_.size() && identChar(s_[i_])) {
            c.type = ident();
            any = true;
        }
        while (i_ < s_.size()) {
            char ch = s_[i_];
            if (ch == '#' || ch == '.') {
                ++i_;
                std::string name = ident();
                if (name.empty()) return false;
                (ch == '#' ? c.ids : c.classes).push_back(std::move(name));
            } else if (ch == '[') {
                ++i_;
                if (!attribute(c)) return false;
            } else if (ch == ':') {
                ++i_;
                if (!pseudo(c)) return false;
            } else {
                break;
            }
            any = true;
        }
        // A namespace (`svg|rect`) or an escape is not read.
        return any && (i_ >= s_.size() || (s_[i_] != '|' && s_[i_] != '\\'));
    }

    // Starts just past the '[' and, on success, ends just past the ']'. On failure i_ may be left
    // anywhere, which is harmless because read() then gives up the whole selector.
    bool attribute(Compound& c) {
        skipSpace();
        Compound::Attribute a;
        a.name = ident();
        if (a.name.empty()) return false;
        skipSpace();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            c.attributes.push_back(std::move(a));
            return true;
        }
        // Either branch leaves i_ on the '=', so the single step after them serves both `=` and
        // the two-character operators such as `^=`.
        if (i_ < s_.size() && std::string_view("~|^$*").find(s_[i_]) != std::string_view::npos) {
            a.op = s_[i_++];
            if (i_ >= s_.size() || s_[i_] != '=') return false;
        } else if (i_ < s_.size() && s_[i_] == '=') {
            a.op = '=';
        } else {
            return false;
        }
        ++i_;
        skipSpace();
        if (i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'')) {
            char q = s_[i_++];
            std::size_t end = s_.find(q, i_);
            if (end == std::string_view::npos) return false;
            a.value = std::string(s_.substr(i_, end - i_));
            // Escapes are not decoded, so a value holding one would be compared wrongly; the
            // selector is refused instead.
            if (a.value.find('\\') != std::string::npos) return false;
            i_ = end + 1;
        } else {
            a.value = ident();
            if (a.value.empty()) return false;
        }
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != ']') return false;  // a case flag is not read
        ++i_;
        c.attributes.push_back(std::move(a));
        return true;
    }

    // Starts just past the ':'. Names not handled here, such as `hover`, return false, and so does
    // `::before`, whose second colon leaves the name empty.
    bool pseudo(Compound& c) {
        std::string name = ident();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        Compound::Nth nth;
        if (name == "root") {
            c.root = true;
            return true;
        }
        if (name == "first-child" || name == "last-child" || name == "first-of-type" ||
            name == "last-of-type") {
            // With a left at 0, b = 1 means exactly position 1, counted from the start or from the
            // end.
            nth.b = 1;
            nth.fromEnd = name.rfind("last", 0) == 0;
            nth.ofType = name.find("of-type") != std::string::npos;
            c.nths.push_back(nth);
            return true;
        }
        if (name == "only-child" || name == "only-of-type") {
            nth.b = 1;
            nth.ofType = name == "only-of-type";
            // An only child is both the first and the last, so the same entry is pushed twice,
            // once for each direction.
            c.nths.push_back(nth);
            nth.fromEnd = true;
            c.nths.push_back(nth);
            return true;
        }
        if (name != "nth-child" && name != "nth-last-child" && name != "nth-of-type" &&
            name != "nth-last-of-type")
            return false;
        nth.fromEnd = name.find("last") != std::string::npos;
        nth.ofType = name.find("of-type") != std::string::npos;
        if (i_ >= s_.size() || s_[i_] != '(') return false;
        std::size_t end = s_.find(')', i_);
        if (end == std::string_view::npos) return false;
        // Spaces go and letters become lower case, so that anPlusB sees `2N + 1` as `2n+1`.
        std::string arg;
        for (char ch : s_.substr(i_ + 1, end - i_ - 1))
            if (!std::isspace(static_cast<unsigned char>(ch)))
                arg += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        i_ = end + 1;
        if (!anPlusB(arg, nth.a, nth.b)) return false;
        c.nths.push_back(nth);
        return true;
    }

    // Takes `odd`, `even`, a plain number or the form with `n`, already lower case and without
    // spaces. `-n+3` gives a = -1, b = 3, the first three positions; `2n1` is refused because the
    // part after `n` needs a sign.
    static bool anPlusB(const std::string& t, int& a, int& b) {
        auto number = [](std::string_view v, int& out) {
            if (v.empty()) return false;
            std::size_t k = v[0] == '+' || v[0] == '-' ? 1 : 0;
            // Nine characters at most, sign included, keep the value within the range of int, so
            // stoi cannot throw.
            if (k == v.size() || v.size() > 9) return false;
            for (std::size_t j = k; j < v.size(); ++j)
                if (!std::isdigit(static_cast<unsigned char>(v[j]))) return false;
            out = std::stoi(std::string(v[0] == '+' ? v.substr(1) : v));
            return true;
        };
        if (t == "odd") return a = 2, b = 1, true;
        if (t == "even") return a = 2, b = 0, true;
        std::size_t n = t.find('n');
        if (n == std::string::npos) return a = 0, number(t, b);
        std::string_view head = std::string_view(t).substr(0, n),
                         tail = std::string_view(t).substr(n + 1);
        if (head.empty() || head == "+")
            a = 1;
        else if (head == "-")
            a = -1;
        else if (!number(head, a))
            return false;
        b = 0;
        return tail.empty() || ((tail[0] == '+' || tail[0] == '-') && number(tail, b));
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// The document node above the root element does not count as a parent, which gives the upward
// walks in matches their end.
pugi::xml_node parentElement(pugi::xml_node e) {
    pugi::xml_node p = e.parent();
    return p.type() == pugi::node_element ? p : pugi::xml_node{};
}

// Text and comments between elements are stepped over, since the sibling combinators of CSS see
// elements only.
pugi::xml_node previousElement(pugi::xml_node e) {
    for (e = e.previous_sibling(); e; e = e.previous_sibling())
        if (e.type() == pugi::node_element) return e;
    return {};
}

// Compares whole words: `a bc` contains `bc` but not `b`. An empty word matches nothing, because
// only runs of at least one character are compared.
bool hasWord(std::string_view list, std::string_view word) {
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
        std::size_t end = i;
        while (end < list.size() && !std::isspace(static_cast<unsigned char>(list[end]))) ++end;
        if (end > i && list.substr(i, end - i) == word) return true;
        i = end;
    }
    return false;
}

bool matchesAttribute(const Compound::Attribute& a, pugi::xml_node e) {
    pugi::xml_attribute at = e.attribute(a.name.c_str());
    // Without the attribute no operator matches, not even a comparison with an empty value.
    if (!at) return false;
    std::string_view v = at.value(), w = a.value;
    switch (a.op) {
        case 0:
            return true;
        case '=':
            return v == w;
        case '~':
            return hasWord(v, w);
        // Matches the value itself or the value followed by a hyphen: `en` accepts `en` and
        // `en-US` but not `english`.
        case '|':
            return v == w ||
                   (v.size() > w.size() && v.substr(0, w.size()) == w && v[w.size()] == '-');
        // An empty operand would be found at the start, the end and inside of any value, so these
        // three operators rule it out first.
        case '^':
            return !w.empty() && v.substr(0, w.size()) == w;
        case '$':
            return !w.empty() && v.size() >= w.size() && v.substr(v.size() - w.size()) == w;
        case '*':
            return !w.empty() && v.find(w) != std::string_view::npos;
    }
    return false;
}

// The element's position is one more than the number of element siblings before it, or after it
// when counting from the end. With ofType, only siblings of the same name count.
bool matchesNth(const Compound::Nth& nth, pugi::xml_node e) {
    int index = 1;
    auto step = [&](pugi::xml_node n) {
        return nth.fromEnd ? n.next_sibling() : n.previous_sibling();
    };
    for (pugi::xml_node n = step(e); n; n = step(n))
        if (n.type() == pugi::node_element &&
            (!nth.ofType || localName(n.name()) == localName(e.name())))
            ++index;
    // Handled apart, since the remainder below would divide by zero.
    if (nth.a == 0) return index == nth.b;
    // For `2n+1`, position 5 gives k = 4, which divides evenly with n = 2 and matches. For `-n+3`,
    // position 4 gives k = 1 and n = -1, so the sign test refuses it.
    int k = index - nth.b;
    return k % nth.a == 0 && k / nth.a >= 0;
}

bool matchesCompound(const Compound& c, pugi::xml_node e) {
    if (!c.type.empty() && localName(e.name()) != c.type) return false;
    for (auto& id : c.ids)
        if (std::string_view(e.attribute("id").value()) != id) return false;
    for (auto& cls : c.classes)
        if (!hasWord(e.attribute("class").value(), cls)) return false;
    for (auto& a : c.attributes)
        if (!matchesAttribute(a, e)) return false;
    // The root is the element directly below the document node, whatever its name.
    if (c.root && e.parent().type() != pugi::node_document) return false;
    for (auto& nth : c.nths)
        if (!matchesNth(nth, e)) return false;
    return true;
}

// Tests parts[k] on `e`, then looks for the parts to its left among its relatives, so callers
// start with the last part.
bool matches(const Selector& s, std::size_t k, pugi::xml_node e) {
    if (!matchesCompound(s.parts[k], e)) return false;
    if (k == 0) return true;
    switch (s.combinators[k - 1]) {
        case '>': {
            pugi::xml_node p = parentElement(e);
            return p && matches(s, k - 1, p);
        }
        case '+': {
            pugi::xml_node p = previousElement(e);
            return p && matches(s, k - 1, p);
        }
        case '~':
            for (pugi::xml_node p = previousElement(e); p; p = previousElement(p))
                if (matches(s, k - 1, p)) return true;
            return false;
        default:
            // Goes on to farther ancestors when a nearer one fits its own compound but the rest of
            // the selector fails. For `g > .a rect`, the closest `.a` may not be a child of a `g`
            // while one further up is.
            for (pugi::xml_node p = parentElement(e); p; p = parentElement(p))
                if (matches(s, k - 1, p)) return true;
            return false;
    }
}

// Splits at `sep` outside quotes, parentheses and brackets.
std::vector<std::string_view> splitOutside(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            // Nested separators stay in their piece, as the ';' in
            // `url(data:image/png;base64,...)` does. A closing bracket without an opening one is
            // ignored, so depth cannot go below zero.
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (c == sep && depth == 0) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // The remainder is added even when empty, so there is at least one piece; empty ones are left
    // to the callers to skip or refuse.
    out.push_back(s.substr(start));
    return out;
}

std::vector<Declaration> declarations(std::string_view block) {
    std::vector<Declaration> out;
    for (auto d : splitOutside(block, ';')) {
        // Only the first colon separates name from value, so a colon inside a URL stays in the
        // value.
        std::size_t colon = d.find(':');
        if (colon == std::string_view::npos) continue;
        std::string name(svg::trim(d.substr(0, colon)));
        std::string value(svg::trim(d.substr(colon + 1)));
        if (name.empty() || value.empty()) continue;
        Declaration decl;
        // Space is allowed after the '!', as in `red ! important`. The flag is cut from the value
        // and kept as a bool, because important declarations are later written after the others;
        // any other text after '!' stays in the value.
        if (auto bang = value.rfind('!'); bang != std::string::npos) {
            std::string flag(svg::trim(std::string_view(value).substr(bang + 1)));
            std::transform(flag.begin(), flag.end(), flag.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (flag == "important") {
                decl.important = true;
                value = std::string(svg::trim(std::string_view(value).substr(0, bang)));
            }
        }
        decl.text = name + ":" + value;
        out.push_back(std::move(decl));
    }
    return out;
}

std::string withoutComments(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "/*") == 0) {
            std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
            // A comment leaves a space behind, so that the words on either side of it do not run
            // together.
            out += ' ';
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The end of the block opened at `open` (one past its '}'), or npos.
std::size_t blockEnd(std::string_view s, std::size_t open) {
    // Depth lets an at-rule such as `@media` hold whole rules inside its own braces, and braces
    // within quotes are not counted. If `open` is npos the loop does not run and npos comes back.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Reads a sheet's rules into `rules`; returns the text of what it does not resolve.
std::string readSheet(std::string_view text, std::vector<Rule>& rules) {
    std::string kept;
    std::string s = withoutComments(text);
    std::string_view v(s);
    std::size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
        if (i >= v.size()) break;
        // Only the markers themselves are skipped, so rules wrapped in an HTML comment are still
        // read.
        if (v.compare(i, 4, "<!--") == 0 || v.compare(i, 3, "-->") == 0) {
            i += v[i] == '<' ? 4 : 3;
            continue;
        }
        std::size_t open = v.find('{', i);
        if (v[i] == '@') {
            std::size_t semi = v.find(';', i);
            // An at-rule ends at whichever comes first: `@import url(a.css);` at its semicolon,
            // `@media print { ... }` at the end of its block. With neither, it takes the rest of
            // the sheet.
            std::size_t end = semi < open ? semi + 1 : blockEnd(v, open);
            if (end == std::string_view::npos) end = v.size();
            kept += std::string(v.substr(i, end - i)) + "\n";
            i = end;
            continue;
        }
        if (open == std::string_view::npos) break;
        std::size_t end = blockEnd(v, open);
        if (end == std::string_view::npos) end = v.size();
        std::string_view prelude = v.substr(i, open - i);
        // Leaves out both braces: in `a{}` open is 1 and end is 3, which gives length 0. The max
        // keeps the length from wrapping when the sheet stops right after the '{'.
        std::string_view block = v.substr(open + 1, std::max(end, open + 2) - open - 2);
        Rule rule;
        bool read = true;
        for (auto part : splitOutside(prelude, ',')) {
            auto sel = SelectorReader(part).read();
            if (!sel) {
                // One unread selector keeps the whole rule as text: `rect, a:hover {...}` is not
                // inlined for `rect` either.
                read = false;
                break;
            }
            rule.selectors.push_back(std::move(*sel));
        }
        if (read && !rule.selectors.empty()) {
            rule.declarations = declarations(block);
            rules.push_back(std::move(rule));
        } else {
            kept += std::string(v.substr(i, end - i)) + "\n";
        }
        i = end;
    }
    return kept;
}

bool isStyle(pugi::xml_node n) {
    if (n.type() != pugi::node_element || localName(n.name()) != "style") return false;
    std::string_view type = svg::trim(n.attribute("type").value());
    // A sheet with a media attribute applies only under a condition, which a style attribute
    // cannot express, so it is not taken as one to inline.
    return (type.empty() || type == "text/css") && !n.attribute("media");
}

}  // namespace

void inlineStyleSheets(pugi::xml_node root) {
    std::vector<pugi::xml_node> elements, sheets;
    // An explicit stack in place of recursion, so deeply nested groups do not use up the call
    // stack.
    std::vector<pugi::xml_node> todo{root};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        if (isStyle(n))
            sheets.push_back(n);
        else
            elements.push_back(n);
        // Children in reverse, so that they come off the stack in document order.
        for (auto c = n.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element) todo.push_back(c);
    }
    if (sheets.empty()) return;

    std::vector<Rule> rules;
    for (auto sheet : sheets) {
        std::string text;
        for (auto c = sheet.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        std::string kept = readSheet(text, rules);
        while (sheet.first_child()) sheet.remove_child(sheet.first_child());
        if (svg::trim(kept).empty())
            sheet.parent().remove_child(sheet);
        else
            sheet.append_child(pugi::node_pcdata).set_value(kept.c_str());
    }
    if (rules.empty()) return;

    struct Match {
        int specificity;
        std::size_t rule;
    };
    for (auto e : elements) {
        std::vector<Match> found;
        for (std::size_t r = 0; r < rules.size(); ++r) {
            // A rule counts once per element, with the highest specificity among its matching
            // selectors. Selectors that could not raise it are not matched at all.
            int best = -1;
            for (auto& sel : rules[r].selectors)
                if (sel.specificity > best && matches(sel, sel.parts.size() - 1, e))
                    best = sel.specificity;
            if (best >= 0) found.push_back({best, r});
        }
        if (found.empty()) continue;
        // Cascade order: specificity, then order in the sheets; the element's own style
        // attribute comes after the normal declarations and before the important ones.
        std::stable_sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
            return a.specificity < b.specificity;
        });
        // Overridden declarations are written too, since the last one of a name wins:
        // `rect{fill:red}` and `.a{fill:blue}` give `fill:red;fill:blue`.
        std::string normal, important;
        for (auto& m : found)
            for (auto& d : rules[m.rule].declarations)
                (d.important ? important : normal) += d.text + (d.important ? " !important;" : ";");
        std::string own(svg::trim(e.attribute("style").value()));
        // Without a closing semicolon the element's last declaration would run into the first
        // important one.
        if (!own.empty() && own.back() != ';') own += ';';
        std::string style = normal + own + important;
        if (!style.empty() && style.back() == ';') style.pop_back();
        // The attribute has to exist first, because pugixml ignores set_value on an empty
        // attribute handle.
        if (!e.attribute("style")) e.append_attribute("style");
        e.attribute("style").set_value(style.c_str());
    }
}

}  // namespace rt
