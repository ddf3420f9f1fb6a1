// Checks that SVG art looks in the game as it looks drawn whole: each file is loaded as the
// art library loads a symbol, split into its named children, composed by the renderer at the
// scales the game shows (a 640 x 480 window, 1.5 and 2 times that), and compared with the
// file drawn whole by librsvg. Prints per file the PSNR at each scale, the share of pixels
// off by more than 8/255 and the named children found, and the children whose own region
// differs: a small piece lost from a large page hardly moves the page's figures.
//   mayday_artcheck [--save DIR] FILE.svg...
//   mayday_artcheck --draw SCALE OUT.png FILE.svg
// With --save, the two drawings at each scale are written to DIR as FILE-1x-split.png,
// FILE-1x-whole.png and so on. With --draw, the file is only loaded and drawn split at that
// scale into OUT.png (as rsvg-convert draws it whole), and the size drawn is printed.
// Exits 1 when a file fails to load or would not look the same.
#include <cairo.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtCompare.h"
#include "art/ArtError.h"
#include "art/Attributes.h"
#include "art/Library.h"
#include "display/Container.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "log/DebugLog.h"
#include "render/Renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr double kScales[] = {1, 1.5, 2};

std::string tomlString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The dotted paths of the named objects under `node`.
void namesOf(const rt::DisplayObject& node, const std::string& prefix,
             std::vector<std::string>& out) {
    auto* c = dynamic_cast<const rt::Container*>(&node);
    if (!c) return;
    for (auto& k : c->children()) {
        std::string path = prefix;
        if (!k->name().empty()) {
            path += (path.empty() ? "" : ".") + k->name();
            out.push_back(path);
        }
        namesOf(*k, path, out);
    }
}

// Whether the transform from the document to `n` skews: a named text there is drawn as a
// picture, not by the engine.
bool skewed(pugi::xml_node n) {
    try {
        rt::Matrix m;
        for (; n && n.type() == pugi::node_element; n = n.parent())
            if (auto t = n.attribute("transform")) m = rt::svg::parseTransform(t.value()) * m;
        rt::svg::decompose(m);
        return false;
    } catch (const rt::svg::BadValue&) {
        return true;  // the game refuses a bad transform: either way it draws no text field
    }
}

// What the game draws of the file on frame 1, for librsvg: without what is not on frame 1
// or starts invisible, the named text fields (the engine draws them) and the places of
// instances (drawn from other files).
std::string frameOne(const fs::path& file) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return {};
    std::vector<pugi::xml_node> drop, todo{doc.document_element()};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        for (auto c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            bool named = *c.attribute("inkscape:label").value() &&
                         std::string_view(c.attribute("inkscape:groupmode").value()) != "layer";
            bool off = false;
            try {
                if (auto on = c.attribute("data-on"))
                    off = !rt::svg::parseFrameRanges(on.value(), 10000)[1];
                if (auto v = c.attribute("data-visible"))
                    off = off || !rt::svg::parseFlag(v.value());
            } catch (const rt::svg::BadValue&) {
            }
            std::string_view tag = c.name();
            if (off || c.attribute("data-symbol") || (named && tag == "text" && !skewed(c)))
                drop.push_back(c);
            else
                todo.push_back(c);
        }
    }
    for (auto& n : drop) n.parent().remove_child(n);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string figuresOf(double scale, const rt::ImageDifference& d) {
    char line[96];
    if (std::isinf(d.psnr))
        std::snprintf(line, sizeof line, "%gx equal", scale);
    else
        std::snprintf(line, sizeof line, "%gx %.1f dB %.2f%%", scale, d.psnr, 100 * d.farOff);
    return line;
}

// Leaves out of the split drawing what frameOne leaves out of the whole.
void hideOwnDrawn(rt::DisplayObject& node, bool root) {
    if (!root && (!node.className().empty() || dynamic_cast<rt::TextField*>(&node))) {
        node.setVisible(false);
        return;
    }
    if (auto* c = dynamic_cast<rt::Container*>(&node))
        for (auto& k : c->children()) hideOwnDrawn(*k, false);
}

// The folder of the manifest for a file checked alone, made afresh for its load and removed
// once it is read. A fatal signal meanwhile (librsvg aborts on some files) removes it too.
class Temp {
  public:
    Temp() {
        std::string pattern = (fs::temp_directory_path() / "mayday-artcheck-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw rt::ArtError("cannot make a temporary folder");
        dir_ = pattern;
        std::snprintf(gDir, sizeof gDir, "%s", dir_.c_str());
        std::snprintf(gManifest, sizeof gManifest, "%s", manifest().c_str());
        for (int sig : kFatal) std::signal(sig, removeAndDie);
    }
    ~Temp() {
        for (int sig : kFatal) std::signal(sig, SIG_DFL);
        gDir[0] = gManifest[0] = '\0';
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Temp(const Temp&) = delete;
    Temp& operator=(const Temp&) = delete;
    const fs::path& dir() const { return dir_; }
    fs::path manifest() const { return dir_ / "manifest.toml"; }

  private:
    static constexpr int kFatal[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                     SIGINT,  SIGTERM, SIGHUP, SIGQUIT};
    // What the handler removes: plain bytes, as a signal handler may only unlink and rmdir.
    static inline char gDir[4096];
    static inline char gManifest[4096];
    static void removeAndDie(int sig) {
        if (gManifest[0]) ::unlink(gManifest);
        if (gDir[0]) ::rmdir(gDir);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    fs::path dir_;
};

// Loads `file` as the game loads a symbol into `lib`, naming it in `name`, and makes one
// (`symbol`): a file of an art folder as its manifest names it, with the symbols it places;
// any other file alone. Says why when it does not load.
bool loadSymbol(const fs::path& file, const fs::path& abs, rt::Library& lib, std::string& name,
                std::shared_ptr<rt::DisplayObject>& symbol) {
    std::error_code ec;
    name = "A";
    try {
        fs::path artDir;
        for (fs::path p = abs.parent_path(); !p.empty(); p = p.parent_path()) {
            if (fs::is_regular_file(p / "manifest.toml", ec)) {
                artDir = p;
                break;
            }
            if (p == p.root_path()) break;
        }
        if (!artDir.empty()) {
            lib.load(artDir);
            for (auto& n : lib.symbolNames())
                if (fs::weakly_canonical(lib.fileOf(n), ec) == abs &&
                    (lib.kindOf(n) == rt::SymbolKind::Clip ||
                     lib.kindOf(n) == rt::SymbolKind::Container)) {
                    name = n;
                    symbol = lib.create(name);
                    return true;
                }
        }
        Temp temp;
        lib.allowFilesOutsideFolder();
        std::ofstream(temp.manifest())
            << "[symbols]\nA = { kind = \"clip\", file = " << tomlString(abs.string()) << " }\n";
        lib.load(temp.dir());
        symbol = lib.create(name);
        return true;
    } catch (const rt::ArtError& e) {
        std::cout << file.string() << ": does not load: " << e.what() << "\n";
        return false;
    }
}

// The split drawing of the symbol `name` at `scale`, its viewBox from the surface's corner:
// what the game shows of its first frame.
cairo_surface_t* drawSplit(rt::Library& lib, const std::string& name, double scale,
                           std::shared_ptr<rt::DisplayObject>* placed = nullptr) {
    rt::Rect box = lib.viewBoxOf(name);
    auto stage = std::make_shared<rt::Stage>();
    int w = std::max(1, static_cast<int>(std::lround(box.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(box.height * scale)));
    // The window's pixels are whole: a stage of the viewBox's fractional size would be
    // stretched onto them.
    stage->setStageSize(w / scale, h / scale);
    auto shown = lib.create(name);
    shown->setX(-box.x);
    shown->setY(-box.y);
    stage->addChild(shown);
    hideOwnDrawn(*shown, true);
    cairo_surface_t* split = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    rt::Renderer renderer;
    renderer.render(*stage, split);
    if (placed) *placed = shown;
    return split;
}

// Loads the file and draws it split at `scale` into the PNG file `out`, as a game would show
// it and no more, for timing against a whole drawing; prints the size drawn.
bool drawOnly(const fs::path& file, double scale, const fs::path& out) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(fs::absolute(file, ec), ec);
    rt::DebugLog::Capture capture;
    rt::Library lib;
    lib.setDisplayScale(scale);
    std::string name;
    std::shared_ptr<rt::DisplayObject> symbol, shown;
    if (!loadSymbol(file, abs, lib, name, symbol)) return false;
    cairo_surface_t* split = drawSplit(lib, name, scale, &shown);
    bool ok = cairo_surface_write_to_png(split, out.c_str()) == CAIRO_STATUS_SUCCESS;
    std::cout << cairo_image_surface_get_width(split) << " "
              << cairo_image_surface_get_height(split) << "\n";
    cairo_surface_destroy(split);
    return ok;
}

// Whether the file looks the same split; prints its line.
// With `save`, both drawings of each scale go there as PNG files.
bool check(const fs::path& file, const fs::path& save) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(fs::absolute(file, ec), ec);
    rt::DebugLog::Capture capture;
    rt::Library lib;
    std::string name;
    std::shared_ptr<rt::DisplayObject> symbol;
    if (!loadSymbol(file, abs, lib, name, symbol)) return false;
    for (auto& w : capture.takeWarnings()) std::cout << file.string() << ": " << w << "\n";
    // The file's own size, from the whole drawing's viewport.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    std::string why;
    bool readable = rt::drawSvgWhole(abs, 1, probe, why);
    cairo_surface_destroy(probe);
    if (!readable) {
        std::cout << file.string() << ": librsvg cannot draw it whole: " << why << "\n";
        return false;
    }
    rt::Rect box = lib.viewBoxOf(name);
    std::string reference = frameOne(abs);
    // Where the file draws its named children whole; the split drawing's own places of them
    // are added at each scale, so that a child drawn elsewhere is judged where it lands too.
    std::vector<rt::NamedRegion> drawnWhole = rt::namedRegions(reference, abs);
    bool alike = true;
    std::string figures;
    std::vector<std::pair<std::string, std::string>> childrenOff;  // path, figures
    for (double scale : kScales) {
        lib.setDisplayScale(scale);
        lib.clearCache();
        std::shared_ptr<rt::DisplayObject> shown;
        cairo_surface_t* split = drawSplit(lib, name, scale, &shown);
        int w = cairo_image_surface_get_width(split), h = cairo_image_surface_get_height(split);
        cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        rt::drawSvgWhole(reference, abs, scale, whole, why);
        rt::ImageDifference d = rt::compareImages(split, whole, w, h);
        std::vector<rt::NamedRegion> regions = drawnWhole;
        for (auto& r : rt::namedRegions(*shown)) regions.push_back(r);
        for (auto& c :
             rt::compareRegions(split, whole, scale, {0, 0, box.width, box.height}, regions)) {
            if (c.difference.alike()) continue;
            alike = false;
            auto it = std::find_if(childrenOff.begin(), childrenOff.end(),
                                   [&](const auto& o) { return o.first == c.path; });
            if (it == childrenOff.end())
                childrenOff.emplace_back(c.path, figuresOf(scale, c.difference));
            else
                it->second += ", " + figuresOf(scale, c.difference);
        }
        if (!save.empty()) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "-%gx", scale);
            std::string stem = (save / file.stem()).string() + suffix;
            cairo_surface_write_to_png(split, (stem + "-split.png").c_str());
            cairo_surface_write_to_png(whole, (stem + "-whole.png").c_str());
        }
        cairo_surface_destroy(split);
        cairo_surface_destroy(whole);
        figures += (figures.empty() ? "" : ", ") + figuresOf(scale, d);
        alike = alike && d.alike();
    }
    std::vector<std::string> names;
    namesOf(*symbol, "", names);
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : " ") + n;
    std::string off;
    for (auto& [path, f] : childrenOff) off += (off.empty() ? "" : "; ") + path + " (" + f + ")";
    std::cout << file.string() << ": " << (alike ? "same" : "DIFFERS") << " (" << figures
              << "); named: " << (list.empty() ? "none" : list);
    if (!off.empty()) std::cout << "; children that differ: " << off;
    std::cout << "\n";
    return alike;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    fs::path save, drawTo;
    double drawScale = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else if (a == "--draw" && i + 2 < argc) {
            char* end = nullptr;
            drawScale = std::strtod(argv[++i], &end);
            if (!end || *end || !(drawScale > 0) || drawScale > 16) {
                std::cerr << "mayday_artcheck: --draw needs a scale from 0 to 16\n";
                return 2;
            }
            drawTo = argv[++i];
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || (drawScale > 0 && files.size() != 1)) {
        std::cerr << "usage: mayday_artcheck [--save DIR] FILE.svg...\n"
                     "       mayday_artcheck --draw SCALE OUT.png FILE.svg\n";
        return 2;
    }
    std::error_code ec;
    if (!save.empty() && !fs::create_directories(save, ec) && ec) {
        std::cerr << "mayday_artcheck: cannot make " << save << ": " << ec.message() << "\n";
        return 2;
    }
    if (drawScale > 0) return drawOnly(files[0], drawScale, drawTo) ? 0 : 1;
    bool all = true;
    for (auto& f : files) all = check(f, save) && all;
    return all ? 0 : 1;
}
