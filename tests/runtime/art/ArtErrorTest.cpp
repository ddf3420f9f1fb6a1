/*
 * Feeds broken art to the library's loader and checks that it refuses with an ArtError whose text
 * points at the trouble. Each row of one table holds a manifest, the files beside it and the
 * fragments the message must contain; the parametrized test writes them out, loads the folder and
 * looks for each fragment. Small builders make the SVG documents, nested groups and PNG headers
 * that the rows need. The plain tests at the end load text right at the limits, which must pass,
 * and a folder without a manifest, which must not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "art/Library.h"
#include "runtime/art/ArtDir.h"

namespace {

namespace fs = std::filesystem;

// The root tag is left open, without its closing bracket, so that svg() can add a row's own
// attributes to it. There is no line break in it, which the line numbers expected in the table
// rely on.
const char* kHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
    "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\"";

using arttest::ArtDir;

struct Case {
    // Ends the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands. It also names the row's ArtDir.
    std::string name;
    std::string manifest;
    // File name and content of each file beside the manifest. Empty where the manifest itself is
    // what the loader must refuse.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> message;  // what the error must say
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Case.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string svg(const std::string& attrs, const std::string& body) {
    return std::string(kHead) + attrs + ">" + body + "</svg>";
}

// A file of the fixtures' folder of broken art.
std::string fixture(const std::string& name) {
    // Binary mode keeps the bytes as they are on disk. A fixture that cannot be opened reads as an
    // empty string, and its row then fails on the missing message parts rather than here.
    std::ifstream in(fs::path(MAYDAY_FIXTURES) / "art-errors" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kOne = "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n";
const std::string kPicture = "[symbols]\nP = { kind = \"picture\", file = \"p.png\" }\n";
// The same file name as in kOne but placed as a picture, so that one broken document can be tried
// through both kinds.
const std::string kPictureSvg = "[symbols]\nP = { kind = \"picture\", file = \"a.svg\" }\n";

// Groups nested `depth` levels below the root, the innermost holding a rectangle.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return svg("", "\n" + open + "<rect width=\"1\" height=\"1\"/>" + close);
}

// The start of a PNG file: its signature and a header that claims this size.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop: 8 bytes of signature, 4 of chunk length and 4 of chunk name make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its numbers with the highest byte first, hence the shifts from 24 down to 0: a
    // width of 8000 is written as 00 00 1f 40.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    // These bytes fill up the header chunk, again with a length because of the zeros. The file
    // ends here with no pixel data, so the size in the error can only come from what the header
    // claims.
    return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// The plain tests below share this name but not this class: the rows are registered under
// Library/ArtErrors, so the two groups do not clash.
class ArtErrors : public ::testing::TestWithParam<Case> {};

TEST_P(ArtErrors, NameTheFileTheElementAndTheProblem) {
    const Case& c = GetParam();
    ArtDir art(c.name);
    art.write("manifest.toml", c.manifest);
    for (auto& [file, text] : c.files) art.write(file, text);
    rt::Library lib;
    try {
        // Loading has to throw. If it returns, FAIL ends the test at once; an exception of another
        // type is not caught below and GoogleTest reports it as a failure too.
        lib.load(art.dir);
        FAIL() << "loaded without complaint";
    } catch (const rt::ArtError& e) {
        std::string what = e.what();
        // The parts are looked for one by one, in any order, and a missing one does not end the
        // loop, so a single run lists everything the message lacks.
        for (auto& part : c.message)
            EXPECT_NE(what.find(part), std::string::npos) << what << "\n  lacks: " << part;
    }
}

// A sound document of two frames. The first rows cut it short: dropping 6 characters removes
// exactly the closing svg tag. Other rows use it whole, so that the only fault is the one in the
// manifest or the absent file.
const std::string kDoor = svg(" data-frames=\"2\"",
                              "<rect width=\"10\" height=\"10\"/>"
                              "<g inkscape:label=\"leaf\"><rect width=\"5\" height=\"5\"/></g>");

// Many rows sit just past a limit or where arithmetic could hide the fault. Frame 4294967298 is
// 2^32 + 2 and would pass as frame 2 if cut to 32 bits. Frame 4 fits the root's 5 frames but not
// the 2 of the lamp around it. Relative font sizes multiply through their parents: 300% of 500 is
// 1500, and 40em inside 40em on a base of 12 is 19200. A PNG of 8000 x 8000 passes the limit of
// 8192 a side, yet its 64000000 pixels exceed 16777216.
INSTANTIATE_TEST_SUITE_P(
    Library, ArtErrors,
    ::testing::Values(
        Case{"truncated",
             kOne,
             {{"a.svg", kDoor.substr(0, kDoor.size() / 2)}},
             {"a.svg", "malformed XML"}},
        Case{"unclosed",
             kOne,
             {{"a.svg", kDoor.substr(0, kDoor.size() - 6)}},
             {"a.svg", "malformed XML"}},
        Case{"emptyfile", kOne, {{"a.svg", ""}}, {"a.svg", "malformed XML"}},
        Case{"missing",
             kOne + "B = { kind = \"clip\", file = \"gone.svg\" }\n",
             {{"a.svg", kDoor}},
             {"gone.svg", "missing", "'B'"}},
        Case{"unknownsymbol",
             kOne,
             {{"a.svg", svg("", "<g inkscape:label=\"slot\" data-symbol=\"Nowhere\"/>")}},
             {"a.svg", "'slot'", "Nowhere"}},
        Case{"badon",
             kOne,
             {{"a.svg", svg(" data-frames=\"3\"", "<g inkscape:label=\"lamp\" data-on=\"1-x\"/>")}},
             {"a.svg", "'lamp'", "data-on", "1-x"}},
        Case{"onoutside",
             kOne,
             {{"a.svg", svg(" data-frames=\"2\"",
                            "<rect id=\"r\" width=\"1\" height=\"1\" data-on=\"2-3\"/>")}},
             {"a.svg", "#r", "frame 3 is outside 1..2"}},
        Case{"nestedoutside",
             kOne,
             {{"a.svg", svg(" data-frames=\"5\"",
                            "<g inkscape:label=\"lamp\" data-frames=\"2\"><rect data-on=\"4\" "
                            "width=\"1\" height=\"1\"/></g>")}},
             {"a.svg", "<rect>", "frame 4 is outside 1..2"}},
        Case{"badkeys",
             kOne,
             {{"a.svg", svg(" data-frames=\"9\"",
                            "<g inkscape:label=\"fly\" data-keys=\"1: x=0; 5: y=up\"/>")}},
             {"a.svg", "'fly'", "data-keys", "y=up"}},
        Case{"keysunnamed",
             kOne,
             {{"a.svg",
               svg("", "<rect id=\"plain\" data-keys=\"1: x=0\" width=\"1\" height=\"1\"/>")}},
             {"a.svg", "#plain", "named element"}},
        Case{"skew",
             kOne,
             {{"a.svg",
               svg("", "<g inkscape:label=\"lean\" data-symbol=\"A\" transform=\"skewX(20)\"/>")}},
             {"a.svg", "'lean'", "skew"}},
        Case{"badtransform",
             kOne,
             {{"a.svg", svg("", "<g inkscape:label=\"t\" transform=\"translate(1,\"/>")}},
             {"a.svg", "'t'", "transform"}},
        Case{"badframes",
             kOne,
             {{"a.svg", svg(" data-frames=\"two\"", "")}},
             {"a.svg", "<svg>", "two"}},
        Case{"badlabel",
             kOne,
             {{"a.svg", svg(" data-frames=\"2\" data-labels=\"3:end\"", "")}},
             {"a.svg", "data-labels", "frame 3 is outside 1..2"}},
        Case{"cycle",
             "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\nB = { kind = \"clip\", file = "
             "\"b.svg\" }\n",
             {{"a.svg", svg("", "<g inkscape:label=\"b\" data-symbol=\"B\"/>")},
              {"b.svg", svg("", "<g inkscape:label=\"a\" data-symbol=\"A\"/>")}},
             {".svg", "A -> B -> A"}},
        Case{"badkind",
             "[symbols]\nA = { kind = \"movie\", file = \"a.svg\" }\n",
             {{"a.svg", kDoor}},
             {"manifest.toml", "'A'", "movie"}},
        Case{"absolute",
             "[symbols]\nA = { kind = \"clip\", file = \"/etc/passwd\" }\n",
             {},
             {"manifest.toml", "'A'", "\"/etc/passwd\" is an absolute path"}},
        Case{"badtoml",
             "[symbols]\nA = { kind = \"clip\", file = }\n",
             {},
             {"manifest.toml", "line 2"}},
        Case{"notsvg", kOne, {{"a.svg", "<html><body/></html>"}}, {"a.svg", "<html>", "not <svg>"}},
        Case{"textwrap",
             kOne,
             {{"a.svg", svg("", "<text inkscape:label=\"say\" data-wrap=\"1\">hi</text>")}},
             {"a.svg", "'say'", "data-width"}},
        Case{"dottedname",
             kOne,
             {{"a.svg", svg("", "\n<g inkscape:label=\"lamp.shade\"/>")}},
             {"a.svg", "'lamp.shade'", "line 2", "dot"}},
        Case{"hugeframes",
             kOne,
             {{"a.svg", svg(" data-frames=\"2147483647\"", "")}},
             {"a.svg", "<svg>", "2147483647", "1..10000"}},
        Case{"overflowframes",
             kOne,
             {{"a.svg", svg(" data-frames=\"99999999999999999999\"", "")}},
             {"a.svg", "<svg>", "1..10000"}},
        Case{"nestedframes",
             kOne,
             {{"a.svg", svg("", "<g inkscape:label=\"lamp\" data-frames=\"10001\"/>")}},
             {"a.svg", "'lamp'", "1..10000"}},
        Case{"overflowon",
             kOne,
             {{"a.svg", svg(" data-frames=\"3\"",
                            "<rect id=\"r\" width=\"1\" height=\"1\" data-on=\"1-4294967298\"/>")}},
             {"a.svg", "#r", "frame 4294967298 is outside 1..3"}},
        Case{"overflowkey",
             kOne,
             {{"a.svg", svg(" data-frames=\"3\"",
                            "<g inkscape:label=\"fly\" data-keys=\"2147483648: x=0\"/>")}},
             {"a.svg", "'fly'", "outside 1..3"}},
        Case{"hugefont",
             kOne,
             {{"a.svg", svg("", "<text inkscape:label=\"say\" font-size=\"100000\">hi</text>")}},
             {"a.svg", "'say'", "font-size 100000", "1..1000"}},
        Case{"tinyfont",
             kOne,
             {{"a.svg", svg("", "<text inkscape:label=\"say\" style=\"font-size:0px\">hi</text>")}},
             {"a.svg", "'say'", "font-size 0px", "1..1000"}},
        // Text librsvg draws: it aborts the process on text about two million units high.
        Case{"hugeunnamedtext",
             kOne,
             {{"a.svg", fixture("hugetext.svg")}},
             {"a.svg", "<text> (line 3)", "font-size 2e6", "2000000 units high", "at most 1000"}},
        Case{"hugetextpicture",
             kPictureSvg,
             {{"a.svg", fixture("hugetext.svg")}},
             {"a.svg", "<text> (line 3)", "font-size 2e6"}},
        Case{"hugeinheritedtext",
             kOne,
             {{"a.svg", svg("", "\n<g font-size=\"3e6\">\n<text>hi</text></g>")}},
             {"a.svg", "<text> (line 3)", "font-size 3e6 (of <g> (line 2))"}},
        Case{"hugerelativetext",
             kOne,
             {{"a.svg",
               svg("", "<text font-size=\"500\">h<tspan font-size=\"300%\">i</tspan></text>")}},
             {"a.svg", "<tspan>", "font-size 300%", "1500 units high"}},
        Case{"hugeshorthandtext",
             kOne,
             {{"a.svg", svg("", "<text style=\"font: italic 3e6px/2 sans-serif\">hi</text>")}},
             {"a.svg", "<text>", "font-size 3e6px"}},
        Case{"hugeshorthandsize",
             kOne,
             {{"a.svg", svg("", "<text style=\"font: bold 2000px/12px serif\">hi</text>")}},
             {"a.svg", "<text>", "font-size 2000px"}},
        Case{"hugestyledtext",
             kOne,
             {{"a.svg", svg("",
                            "<style>.big { font-size: 3e6px !important }</style>"
                            "<text class=\"big\" style=\"font-size:10px\">hi</text>")}},
             {"a.svg", "<text>", "font-size 3e6px"}},
        Case{"hugetextthroughuse",
             kOne,
             {{"a.svg", svg(" xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
                            "<defs><text id=\"t\">hi</text></defs>"
                            "<use xlink:href=\"#t\" font-size=\"3e6\"/>")}},
             {"a.svg", "#t", "(of <use>"}},
        Case{"hugetextthroughnesteduse",
             kOne,
             {{"a.svg", svg("",
                            "<defs><text id=\"t\" font-size=\"40em\">hi</text>"
                            "<use id=\"u\" href=\"#t\" font-size=\"40em\"/></defs>"
                            "<use href=\"#u\"/>")}},
             {"a.svg", "#t", "font-size 40em", "19200 units high"}},
        Case{"longtext",
             kOne,
             {{"a.svg", svg("", "\n<text>" + std::string(1001, 'a') + "</text>")}},
             {"a.svg", "<text> (line 2)", "1001 characters of text of its own", "at most 1000"}},
        Case{"longspan",
             kOne,
             {{"a.svg", svg("", "<text><tspan>" + std::string(400, 'a') + "</tspan>\n<tspan>" +
                                    std::string(30000, 'b') + "</tspan></text>")}},
             {"a.svg", "<tspan> (line 2)", "30000 characters"}},
        Case{"longlink",
             kOne,
             {{"a.svg", svg("", "<text><a href=\"#x\" font-size=\"12\">" + std::string(1200, 'a') +
                                    "</a></text>")}},
             {"a.svg", "<a>", "1200 characters"}},
        Case{"deepnesting",
             kOne,
             {{"a.svg", nested(10000)}},
             {"a.svg", "<g> (line 2)", "256 levels"}},
        Case{"deepnestingpicture",
             "[symbols]\nP = { kind = \"picture\", file = \"a.svg\" }\n",
             {{"a.svg", nested(300)}},
             {"a.svg", "line 2", "256 levels"}},
        Case{"controlcharacter",
             kOne,
             {{"a.svg", svg("", "\n\n<text>bell\x07</text>")}},
             {"a.svg", "line 3", "librsvg cannot read it"}},
        Case{"controlcharacterpicture",
             "[symbols]\nP = { kind = \"picture\", file = \"a.svg\" }\n",
             {{"a.svg", svg("", "\n<text>bell\x01</text>")}},
             {"a.svg", "line 2", "librsvg cannot read it"}},
        Case{"latedeclaration",
             kOne,
             {{"a.svg", svg("", "\n<?xml version=\"1.0\"?>")}},
             {"a.svg", "librsvg cannot read it"}},
        Case{"undefinedentity",
             kOne,
             {{"a.svg", svg("", "\n\n\n<text>&nope;</text>")}},
             {"a.svg", "line 4", "librsvg cannot read it"}},
        Case{"hugepng",
             kPicture,
             {{"p.png", pngHeader(4294967295u, 4294967295u)}},
             {"p.png", "4294967295 x 4294967295", "8192 a side"}},
        Case{"longpng",
             kPicture,
             {{"p.png", pngHeader(8000, 8000)}},
             {"p.png", "8000 x 8000", "16777216 in all"}}),
    [](const auto& info) { return info.param.name; });

// Unnamed text librsvg draws safely loads, however small, up to the cap.
TEST(ArtErrors, UnnamedTextUpToTheCapLoads) {
    // The group around the text sets 800, so 100% comes to 800 and stays below the cap, while 1000
    // sits right on it. Zero, a negative size, a number too small for a double and an unfinished
    // calc must not be refused either. The last entry adds a second declaration to the style: its
    // 5000px is a line height and must not be taken for the font size.
    for (const char* size : {"1000", "0.01", "0", "-5", "xx-large", "larger", "100%", "1e-400",
                             "calc(", "1000px;font: 10px/5000px serif"}) {
        ArtDir art("textcap");
        art.write("manifest.toml", kOne);
        art.write("a.svg", svg("", "<g font-size=\"800\"><text style=\"font-size:" +
                                       std::string(size) + "\">hi</text></g>"));
        rt::Library lib;
        // The check does not end the loop, so every size is tried and a failure names the one that
        // was refused.
        EXPECT_NO_THROW(lib.load(art.dir)) << size;
    }
}

// Runs up to the cap load, however long their text in all: white space as drawn, a
// character by its code point.
TEST(ArtErrors, TextUpToTheRunCapLoads) {
    std::string spans;
    // Each span is exactly at the cap and the text holds 40000 characters in all, so this loads
    // only if the limit applies to each element's own text and not to the sum.
    for (int i = 0; i < 40; ++i) spans += "<tspan>" + std::string(1000, 'a') + "</tspan>";
    // In the second text the 5000 spaces, the line break and the tab count as one space at most,
    // which with the 999 letters stays within 1000.
    const std::string texts[] = {std::string(1000, 'a'),
                                 std::string(999, 'a') + std::string(5000, ' ') + "\n\t",
                                 [] {
                                     std::string s;
                                     // Two bytes for one character: the string is 2000 bytes long
                                     // but holds 1000 characters, so a count of bytes would refuse
                                     // it.
                                     for (int i = 0; i < 1000; ++i) s += "\xc3\xa9";  // é
                                     return s;
                                 }(),
                                 spans};
    for (auto& t : texts) {
        ArtDir art("textrun");
        art.write("manifest.toml", kOne);
        art.write("a.svg", svg("", "<text>" + t + "</text>"));
        rt::Library lib;
        // Only the first 40 bytes go into the message, as the texts run to thousands of
        // characters.
        EXPECT_NO_THROW(lib.load(art.dir)) << t.substr(0, 40);
    }
}

TEST(ArtErrors, NoManifest) {
    ArtDir art("nomanifest");
    rt::Library lib;
    // Nothing has been written to the folder, so there is no manifest to read. The next line asks
    // for a path below it, on the same Library whose first load has just thrown; both must end in
    // an ArtError and not in some other exception.
    EXPECT_THROW(lib.load(art.dir), rt::ArtError);
    EXPECT_THROW(lib.load(art.dir / "nowhere"), rt::ArtError);
}

}  // namespace
