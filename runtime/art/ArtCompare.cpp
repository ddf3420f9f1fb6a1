/*
 * Draws SVG documents through librsvg and measures how far two cairo surfaces differ, over a whole
 * picture or over the region of each named child. A document goes from text to a librsvg handle,
 * then to a viewport, and from there either to pixels on the caller's surface or to a list of
 * regions in document units. Regions read from a document and from a display tree use the same
 * form of dotted path, so either list can go to the region comparison, which turns areas into
 * pixel boxes at a given scale. Nothing is kept between calls, and the caller owns the surfaces.
 */
#include "art/ArtCompare.h"

#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "display/Container.h"

namespace rt {

namespace {

// The caller owns the returned handle and must unref it. On failure the result is null and `error`
// may hold the reason, which the caller then frees.
RsvgHandle* openSvg(const std::string& text, const std::filesystem::path& file, GError** error) {
    // The stream reads the bytes of `text` in place, without a copy, so `text` must outlive it.
    // The synchronous load below has finished with it before this function returns.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    // Relative links in the document are resolved against this file, even when `text` is not what
    // the file holds on disk.
    GFile* base = g_file_new_for_path(file.c_str());
    RsvgHandle* h =
        rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, error);
    g_object_unref(base);
    g_object_unref(stream);
    if (h) rsvg_handle_set_dpi(h, 96);
    return h;
}

// One user unit a pixel at scale 1, as the game takes it: a file's width of "120mm" over a
// viewBox 120 wide is drawn 120 pixels wide. `origin` is where the page's top-left corner lies
// in the document's units.
RsvgRectangle viewportOf(RsvgHandle* h, Point* origin = nullptr) {
    gdouble w = 0, hh = 0;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    // A document that gives no size is drawn over the extent of its drawing, as
    // rsvg-convert draws it: that extent from the top-left corner.
    RsvgRectangle extent{};
    // The viewBox goes before any width and height. On this branch, and when librsvg can give a
    // size in pixels, `extent` stays zero and so the origin is (0, 0).
    if (hasViewBox) {
        w = viewBox.width;
        hh = viewBox.height;
    } else if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh)) {
        RsvgRectangle logical{}, unit{0, 0, 1, 1};
        rsvg_handle_get_geometry_for_layer(h, nullptr, &unit, &extent, &logical, nullptr);
        w = extent.x + extent.width;
        hh = extent.y + extent.height;
    }
    if (origin) *origin = {extent.x, extent.y};
    return {0, 0, w, hh};
}

// Whole pixels [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    // The cast comes before the multiplication so that the product is taken in long: sides near
    // the limit of pixelsOf would overflow an int.
    long pixels() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
};

// The difference over `box` (cut to both surfaces), leaving out the pixels in `skip`.
ImageDifference differenceOver(cairo_surface_t* a, cairo_surface_t* b, Box box,
                               const std::vector<Box>& skip = {}) {
    // Cairo may still hold drawing back, so both surfaces are flushed before their bytes are read
    // directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min({box.x1, cairo_image_surface_get_width(a), cairo_image_surface_get_width(b)});
    box.y1 =
        std::min({box.y1, cairo_image_surface_get_height(a), cairo_image_surface_get_height(b)});
    ImageDifference out;
    // An empty box returns the default PSNR of 0, which alike() counts as different. A caller that
    // wants "nothing to compare" treated otherwise has to drop such boxes first, as compareRegions
    // does.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return out;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    double squares = 0;
    long far = 0, pixels = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        // The stride is in bytes, so the row is found on the byte pointer and only then read as
        // 32-bit pixels.
        auto* ra = reinterpret_cast<const std::uint32_t*>(pa + static_cast<std::ptrdiff_t>(y) * sa);
        auto* rb = reinterpret_cast<const std::uint32_t*>(pb + static_cast<std::ptrdiff_t>(y) * sb);
        for (int x = box.x0; x < box.x1; ++x) {
            if (std::any_of(skip.begin(), skip.end(), [&](const Box& k) { return k.holds(x, y); }))
                continue;
            ++pixels;
            int worst = 0;
            // The three shifts pick the colour channels; the top byte, alpha, is left out of the
            // comparison.
            for (int shift : {0, 8, 16}) {
                int d = static_cast<int>((ra[x] >> shift) & 0xff) -
                        static_cast<int>((rb[x] >> shift) & 0xff);
                squares += d * d;
                worst = std::max(worst, std::abs(d));
            }
            if (worst > 8) ++far;
        }
    }
    // With all pixels skipped nothing is left that could differ, so the result is an infinite PSNR
    // and counts as alike, unlike the empty box above.
    if (pixels == 0) {
        out.psnr = std::numeric_limits<double>::infinity();
        return out;
    }
    // The mean is over three channels a pixel. If each channel is off by 2, the mean square is 4
    // and the PSNR is 10 * log10(65025 / 4), about 42.1, which still passes the bound of 40 in
    // alike(); off by 3 gives about 38.6 and fails.
    double mse = squares / (3 * static_cast<double>(pixels));
    out.psnr =
        mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : std::numeric_limits<double>::infinity();
    out.farOff = static_cast<double>(far) / static_cast<double>(pixels);
    return out;
}

// The whole pixels an area in document units touches at `scale`, kept within cairo's reach.
Box pixelsOf(const Rect& area, double scale) {
    // The value is clamped while still a double, because converting one outside the range of int
    // is undefined.
    auto at = [](double v) {
        constexpr double kMax = 1 << 20;
        return static_cast<int>(std::clamp(v, -kMax, kMax));
    };
    // Low edges round down and high edges up, so a partly covered pixel counts. At scale 2 an area
    // from x 10.4 to 15.6 spans 20.8 to 31.2 and becomes the pixels [20, 32).
    return {at(std::floor(area.x * scale)), at(std::floor(area.y * scale)),
            at(std::ceil(area.right() * scale)), at(std::ceil(area.bottom() * scale))};
}

}  // namespace

ImageDifference compareImages(cairo_surface_t* a, cairo_surface_t* b, int width, int height) {
    return differenceOver(a, b, {0, 0, width, height});
}

ImageDifference compareImages(cairo_surface_t* a, cairo_surface_t* b, int x, int y, int width,
                              int height) {
    return differenceOver(a, b, {x, y, x + width, y + height});
}

bool drawSvgWhole(const std::filesystem::path& file, double scale, cairo_surface_t* target,
                  std::string& why) {
    // A file that cannot be opened leaves the text empty, and the overload for text then decides
    // what is reported.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return drawSvgWhole(text.str(), file, scale, target, why);
}

// When the document cannot be loaded, `target` is left untouched. When loading works but drawing
// fails, `target` has already been painted white with whatever was drawn, and the result is still
// false.
bool drawSvgWhole(const std::string& text, const std::filesystem::path& file, double scale,
                  cairo_surface_t* target, std::string& why) {
    GError* error = nullptr;
    RsvgHandle* h = openSvg(text, file, &error);
    if (!h) {
        why = error && error->message ? error->message : "librsvg cannot read it";
        if (error) g_error_free(error);
        return false;
    }
    Point origin;
    RsvgRectangle viewport = viewportOf(h, &origin);
    // Drawn on a transparent surface of its own, then over white: the game draws a symbol
    // into rasters of its own, where what blends with the background finds transparency, not
    // the page. (librsvg reads the background from the surface itself, not from a group.)
    cairo_surface_t* layer =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                   cairo_image_surface_get_height(target));
    cairo_t* drawn = cairo_create(layer);
    // The scale is set before the translation, so the origin is moved in document units and not in
    // pixels.
    cairo_scale(drawn, scale, scale);
    cairo_translate(drawn, -origin.x, -origin.y);
    bool ok = rsvg_handle_render_document(h, drawn, &viewport, &error);
    cairo_destroy(drawn);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
    if (!ok) {
        why = error && error->message ? error->message : "librsvg cannot draw it";
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    g_object_unref(h);
    return ok;
}

std::vector<NamedRegion> namedRegions(const std::string& text, const std::filesystem::path& file) {
    pugi::xml_document doc;
    // Whitespace-only text is kept here, and the document is saved raw below, so that spaces
    // between text elements survive the round trip and the geometry stays that of the given text.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        return {};
    // The ids in use are gathered before the walk, so that a made-up id cannot clash with one
    // further down the document.
    std::set<std::string> ids;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[@id]"))
        ids.insert(n.node().attribute("id").value());
    // Each named element gets an id librsvg can find it by, unless it has one of its own.
    std::vector<std::pair<std::string, std::string>> named;  // path, id
    int fresh = 0;
    // Goes down the tree with the path so far. A layer or an unlabelled element adds nothing to
    // the path but its children are still visited: a label "icon" in an unlabelled group inside
    // "panel" gives "panel.icon". The root element's own label is not looked at.
    auto walk = [&](auto& self, pugi::xml_node parent, const std::string& prefix) -> void {
        for (auto c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            std::string path = prefix;
            std::string label = c.attribute("inkscape:label").value();
            if (!label.empty() &&
                std::string_view(c.attribute("inkscape:groupmode").value()) != "layer") {
                path += (path.empty() ? "" : ".") + label;
                std::string id = c.attribute("id").value();
                if (id.empty()) {
                    do id = "mayday-region-" + std::to_string(++fresh);
                    while (ids.count(id));
                    c.append_attribute("id") = id.c_str();
                }
                named.emplace_back(path, id);
            }
            self(self, c, path);
        }
    };
    walk(walk, doc.document_element(), "");
    if (named.empty()) return {};
    // The document is written out again because librsvg must see the ids just added, which the
    // original `text` lacks.
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    GError* error = nullptr;
    RsvgHandle* h = openSvg(out.str(), file, &error);
    if (!h) {
        if (error) g_error_free(error);
        return {};
    }
    Point origin;
    RsvgRectangle viewport = viewportOf(h, &origin);
    std::vector<NamedRegion> regions;
    for (auto& [path, id] : named) {
        RsvgRectangle ink{}, logical{};
        std::string ref = "#" + id;
        if (!rsvg_handle_get_geometry_for_layer(h, ref.c_str(), &viewport, &ink, &logical,
                                                &error)) {
            // One element without geometry does not spoil the rest. The error is freed and set
            // back to null, as GLib expects a clear pointer for the next call.
            if (error) g_error_free(error);
            error = nullptr;
            continue;
        }
        // An image has no ink for librsvg, only its box.
        Rect area{ink.x, ink.y, ink.width, ink.height};
        area = area.united({logical.x, logical.y, logical.width, logical.height});
        // Librsvg measures from the viewport's corner, while regions are given from the page's
        // top-left corner, the same shift drawSvgWhole makes when it draws.
        area.x -= origin.x;
        area.y -= origin.y;
        if (!area.empty()) regions.push_back({path, area});
    }
    g_object_unref(h);
    return regions;
}

std::vector<NamedRegion> namedRegions(const DisplayObject& symbol) {
    std::vector<NamedRegion> out;
    // An object that is no Container ends the descent. Unnamed children pass the prefix on
    // unchanged, and `symbol` itself gets no entry, so paths start at its children. Two children
    // with one name yield the same path twice, which compareRegions merges.
    auto walk = [&](auto& self, const DisplayObject& node, const std::string& prefix) -> void {
        auto* c = dynamic_cast<const Container*>(&node);
        if (!c) return;
        for (auto& k : c->children()) {
            std::string path = prefix;
            if (!k->name().empty()) {
                path += (path.empty() ? "" : ".") + k->name();
                out.push_back({path, k->boundsIn(nullptr)});
            }
            self(self, *k, path);
        }
    };
    walk(walk, symbol, "");
    return out;
}

std::vector<ChildDifference> compareRegions(cairo_surface_t* a, cairo_surface_t* b, double scale,
                                            const Rect& page,
                                            const std::vector<NamedRegion>& regions) {
    std::vector<NamedRegion> merged;
    for (auto& r : regions) {
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&](const NamedRegion& m) { return m.path == r.path; });
        if (it == merged.end())
            merged.push_back(r);
        else
            it->area = it->area.united(r.area);
    }
    Box pagePixels = pixelsOf(page, scale);
    int width = std::min(
        {cairo_image_surface_get_width(a), cairo_image_surface_get_width(b), pagePixels.x1});
    int height = std::min(
        {cairo_image_surface_get_height(a), cairo_image_surface_get_height(b), pagePixels.y1});
    std::vector<ChildDifference> out;
    // Runs parallel to `out`: boxes[i] is the pixel box of out[i], so both are filled together and
    // neither is sorted.
    std::vector<Box> boxes;
    for (auto& r : merged) {
        Box box = pixelsOf(r.area, scale);
        box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width),
               std::min(box.y1, height)};
        if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;  // off the page: nothing to judge
        out.push_back({r.path, differenceOver(a, b, box)});
        boxes.push_back(box);
    }
    // A child is judged without the pixels of smaller ones that differ: a panel is not at
    // fault for the icon lost over it.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        return boxes[i].pixels() < boxes[j].pixels();
    });
    // Holds the boxes already found to differ. For a 10 x 10 icon lost over a 100 x 100 panel, the
    // icon is judged first and added here, and the panel is then compared again over the other
    // 9900 pixels. A child that becomes alike this way is not added, so it hides nothing from
    // larger ones.
    std::vector<Box> off;
    for (std::size_t i : order) {
        if (out[i].difference.alike()) continue;
        if (!off.empty()) out[i].difference = differenceOver(a, b, boxes[i], off);
        if (!out[i].difference.alike()) off.push_back(boxes[i]);
    }
    return out;
}

}  // namespace rt
