// The art attributes: each value through its parser, then placed in a symbol file where the
// loader reads it. The first byte picks the attribute, the rest is its value.
#include <array>
#include <exception>
#include <string>

#include "ArtFuzz.h"
#include "FuzzTargets.h"
#include "art/Attributes.h"

namespace fuzz {

namespace {

// The order is part of the input format: artAttributes turns the first byte into one of these by
// remainder, so reordering them changes what the kept inputs exercise.
enum class Attr { Frames, Labels, On, Keys, Symbol, Transform, Visible };
// Has to match the number of enumerators: a smaller value leaves the last ones unreached, a larger
// one yields values that no case handles.
constexpr int kAttrs = 7;
// The frames of the timelines the values are read against.
constexpr int kFrames = 12;

// BadValue is an accepted outcome, as is a normal return; any other standard exception is reported
// as a finding. Most results are dropped, since the point is that parsing them ends properly.
void parseAlone(Attr attr, std::string_view value) {
    namespace svg = rt::svg;
    try {
        switch (attr) {
            case Attr::Frames:
                svg::parseFrameCount(value);
                break;
            case Attr::Labels:
                svg::parseLabels(value, kFrames);
                break;
            case Attr::On: {
                auto set = svg::parseFrameRanges(value, kFrames);
                // The one result checked here: ranges rebuilt from the parsed set must be ordered
                // and lie within 1 to 12. So 3-5 passes, while 0-2, 10-13 or 5-3 would be a
                // finding.
                auto ranges = svg::toRanges(set);
                svg::intersect(set, svg::allFrames(kFrames));
                for (auto [from, to] : ranges)
                    if (from < 1 || to > kFrames || from > to)
                        fail("a range outside the frames: " + std::to_string(from) + "-" +
                             std::to_string(to));
                break;
            }
            case Attr::Keys:
                svg::parseKeys(value, kFrames);
                break;
            case Attr::Transform: {
                auto m = svg::parseTransform(value);
                // Both forms run on every matrix that parses, so odd but accepted transforms reach
                // the decomposition as well.
                svg::decompose(m, true);
                svg::decompose(m);
                break;
            }
            // As a symbol name, the value is read only from the file that artAttributes writes;
            // here it is just more input for the flag parser.
            case Attr::Symbol:
            case Attr::Visible:
                svg::parseFlag(value);
                break;
        }
    } catch (const svg::BadValue&) {
    } catch (const std::exception& e) {
        fail(std::string("not a bad-value error: ") + e.what());
    }
}

// Keeps the value inside its quoted attribute: an unescaped quote would end it early and the rest
// would be read as markup. Other bytes pass unchanged, including control characters that XML
// forbids, so a document can still be malformed.
std::string escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The value on every element where the loader reads that attribute.
std::string document(Attr attr, const std::string& v) {
    std::string a;
    switch (attr) {
        case Attr::Frames:
            a = "data-frames";
            break;
        case Attr::Labels:
            a = "data-labels";
            break;
        case Attr::On:
            a = "data-on";
            break;
        case Attr::Keys:
            a = "data-keys";
            break;
        case Attr::Symbol:
            a = "data-symbol";
            break;
        case Attr::Transform:
            a = "transform";
            break;
        case Attr::Visible:
            a = "data-visible";
            break;
    }
    // Starts with a space so that it can be appended straight after another attribute. The value
    // must already be escaped.
    const std::string at = " " + a + "=\"" + v + "\"";
    const bool onRoot = attr == Attr::Frames || attr == Attr::Labels;
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"100\" "
        "height=\"80\" viewBox=\"0 0 100 80\"";
    // Values other than frame counts and labels get a root of 12 frames, the same length that
    // parseAlone reads them against.
    s += onRoot ? at : " data-frames=\"" + std::to_string(kFrames) + "\"";
    s += ">\n<rect width=\"10\" height=\"10\" fill=\"#123456\"" +
         (attr == Attr::On || attr == Attr::Transform ? at : std::string()) + "/>\n";
    s += "<g inkscape:label=\"named\"" + (onRoot ? " data-frames=\"4\"" : std::string()) +
         (attr == Attr::Symbol ? std::string() : at) + ">\n";
    s += "<circle cx=\"20\" cy=\"20\" r=\"8\" fill=\"#abcdef\"/>\n</g>\n";
    // Names the fixture symbol Knob unless the symbol itself is under test, so that other values
    // sit on a placement that the manifest can resolve.
    s += "<g inkscape:label=\"placed\" data-symbol=\"" +
         std::string(attr == Attr::Symbol ? v : "Knob") + "\"" +
         (attr == Attr::Symbol ? std::string() : at) + "/>\n";
    s += "<text inkscape:label=\"label\" x=\"5\" y=\"60\" font-size=\"12\"" +
         (attr == Attr::Transform || attr == Attr::Keys || attr == Attr::On ? at : std::string()) +
         ">Text</text>\n</svg>\n";
    return s;
}

}  // namespace

void artAttributes(std::string_view input) {
    if (input.empty()) return;
    // The cast to unsigned char keeps the remainder from going negative for bytes above 127. The
    // character '0' is 48, and 48 % 7 = 6 picks Visible.
    auto attr = static_cast<Attr>(static_cast<unsigned char>(input[0]) % kAttrs);
    std::string_view value = input.substr(1);
    parseAlone(attr, value);
    // The folder, manifest and fixtures are made once per process; each run replaces only
    // fuzzed.svg.
    static const auto dir = symbolFolder("attributes");
    writeFile(dir / "fuzzed.svg", document(attr, escaped(value)));
    loadArt(dir, "fuzzed.svg", {"Fuzzed"});
}

}  // namespace fuzz
