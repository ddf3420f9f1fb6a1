// The art library's rasteriser in the browser: the page's wasm SVG rasteriser (web/bridge.js)
// draws and measures a document of its own for each piece, cut from the pugixml parse.
#include <cairo.h>
#include <emscripten.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "art/SvgRasteriser.h"

namespace rt {

struct WebSvgDocument {
    pugi::xml_document doc;
};

}  // namespace rt

// The bridge's side: each takes the document text; false (0) with the reason left for
// maydayLastError when the rasteriser refuses it.
EM_JS(int, maydaySvgRender, (const char* svg, int bytes, int width, int height, void* rgba),
      { return Module.maydaySvg.render(UTF8ToString(svg, bytes), width, height, rgba) ? 1 : 0; });
EM_JS(int, maydaySvgBox, (const char* svg, int bytes, double* box),
      { return Module.maydaySvg.box(UTF8ToString(svg, bytes), box) ? 1 : 0; });
EM_JS(char*, maydaySvgError, (), {
    const text = Module.maydaySvg.lastError || "unknown error";
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

namespace rt::rasteriser {

namespace {

std::string lastError() {
    std::unique_ptr<char, decltype(&std::free)> text(maydaySvgError(), std::free);
    return text ? text.get() : "unknown error";
}

// Whether `n` draws: everything but the definitions, styles and metadata that others refer to.
bool kept(pugi::xml_node n) {
    std::string name = n.name();
    if (auto colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
    return name == "defs" || name == "style" || name == "metadata" || name == "title" ||
           name == "desc" || name == "namedview";
}

// A copy of the document with everything outside the element `id` (when one is given) hidden,
// its definitions kept, and its drawing placed by `place` on a root `width` x `height` units.
std::string pieceDocument(const WebSvgDocument& d, const std::string& id, double width,
                          double height, const std::string& place, std::string& why) {
    pugi::xml_document copy;
    copy.reset(d.doc);
    pugi::xml_node root = copy.document_element();
    if (!id.empty()) {
        std::string bare = id[0] == '#' ? id.substr(1) : id;
        pugi::xml_node target = root.find_node([&](pugi::xml_node n) {
            return n.type() == pugi::node_element && bare == n.attribute("id").value();
        });
        if (!target) {
            why = "no element " + id;
            return {};
        }
        // On the way up from the element, every sibling that draws is hidden.
        for (pugi::xml_node n = target; n && n != root; n = n.parent())
            for (pugi::xml_node s = n.parent().first_child(); s; s = s.next_sibling())
                if (s != n && s.type() == pugi::node_element && !kept(s)) {
                    auto a = s.attribute("display");
                    (a ? a : s.append_attribute("display")).set_value("none");
                }
    }
    // The root's children go into one group that places them.
    pugi::xml_node group = root.prepend_child("g");
    group.append_attribute("transform").set_value(place.c_str());
    while (group.next_sibling()) group.append_move(group.next_sibling());
    root.remove_attribute("viewBox");
    root.remove_attribute("preserveAspectRatio");
    auto set = [&](const char* name, double v) {
        auto a = root.attribute(name);
        (a ? a : root.append_attribute(name)).set_value(v);
    };
    set("width", width);
    set("height", height);
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The matrix from the document's user units onto `viewport`, as librsvg lays a document
// over a viewport: its viewBox scaled to fill it.
std::string viewportMatrix(const WebSvgDocument& d, const Rect& viewport) {
    pugi::xml_node root = d.doc.document_element();
    double vx = 0, vy = 0, vw = viewport.width, vh = viewport.height;
    std::istringstream vb(root.attribute("viewBox").value());
    if (double x, y, w, h; vb >> x >> y >> w >> h && w > 0 && h > 0) {
        vx = x;
        vy = y;
        vw = w;
        vh = h;
    }
    double sx = viewport.width / vw, sy = viewport.height / vh;
    std::ostringstream m;
    m.precision(17);
    m << "matrix(" << sx << " 0 0 " << sy << " " << viewport.x - vx * sx << " "
      << viewport.y - vy * sy << ")";
    return m.str();
}

std::string matrixText(const cairo_matrix_t& m) {
    std::ostringstream s;
    s.precision(17);
    s << "matrix(" << m.xx << " " << m.yx << " " << m.xy << " " << m.yy << " " << m.x0 << " "
      << m.y0 << ")";
    return s.str();
}

// Draws the piece on `cr` over the device pixels its clip leaves, through a surface of
// their size.
bool draw(RsvgHandle* document, cairo_t* cr, const std::string& id, const Rect& viewport,
          std::string& why) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    double xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
    double dx0 = HUGE_VAL, dy0 = HUGE_VAL, dx1 = -HUGE_VAL, dy1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        dx0 = std::min(dx0, x);
        dy0 = std::min(dy0, y);
        dx1 = std::max(dx1, x);
        dy1 = std::max(dy1, y);
    }
    if (!(dx1 > dx0) || !(dy1 > dy0)) return true;  // nothing shows
    int left = static_cast<int>(std::floor(dx0)), top = static_cast<int>(std::floor(dy0));
    int width = static_cast<int>(std::ceil(dx1)) - left;
    int height = static_cast<int>(std::ceil(dy1)) - top;
    constexpr int kMaxSide = 16384;
    if (width > kMaxSide || height > kMaxSide) {
        why = "too large to draw (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, -left, -top);
    cairo_matrix_t device;
    cairo_matrix_multiply(&device, &ctm, &shift);
    std::string place = matrixText(device) + " " + viewportMatrix(*document, viewport);
    std::string svg = pieceDocument(*document, id, width, height, place, why);
    if (svg.empty()) return false;

    cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(piece);
    unsigned char* data = cairo_image_surface_get_data(piece);
    int stride = cairo_image_surface_get_stride(piece);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    bool ok = data &&
              maydaySvgRender(svg.data(), static_cast<int>(svg.size()), width, height, rgba.data());
    if (!ok) {
        why = lastError();
    } else {
        // Premultiplied RGBA bytes to cairo's premultiplied words in native order.
        for (int y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            const unsigned char* p = &rgba[static_cast<std::size_t>(y) * width * 4];
            for (int x = 0; x < width; ++x, p += 4)
                row[x] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                         std::uint32_t{p[1]} << 8 | p[2];
        }
        cairo_surface_mark_dirty(piece);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, piece, left, top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(piece);
    return ok;
}

}  // namespace

RsvgHandle* parse(const std::string& text, const std::filesystem::path&, std::string& why) {
    auto d = std::make_unique<WebSvgDocument>();
    auto result = d->doc.load_buffer(text.data(), text.size(),
                                     pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        why = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return nullptr;
    }
    if (!d->doc.document_element()) {
        why = "no root element";
        return nullptr;
    }
    return d.release();
}

// The page's rasteriser has no reading cheaper than its own parse.
bool wellFormed(const std::string&) {
    return false;
}

void release(RsvgHandle* document) {
    std::unique_ptr<WebSvgDocument> owned(document);
}

bool geometry(RsvgHandle* document, const std::string& id, const Rect& viewport, Rect& ink,
              Rect& logical, std::string& why) {
    std::string svg = pieceDocument(*document, id, viewport.width, viewport.height,
                                    viewportMatrix(*document, viewport), why);
    if (svg.empty()) return false;
    double box[8] = {};
    if (!maydaySvgBox(svg.data(), static_cast<int>(svg.size()), box)) {
        // Nothing drawn: no ink, as librsvg says of an empty group.
        ink = logical = {};
        return true;
    }
    ink = {box[0], box[1], box[2], box[3]};
    logical = {box[4], box[5], box[6], box[7]};
    return true;
}

bool drawLayer(RsvgHandle* document, cairo_t* cr, const std::string& id, const Rect& viewport,
               std::string& why) {
    return draw(document, cr, id, viewport, why);
}

bool drawDocument(RsvgHandle* document, cairo_t* cr, const Rect& viewport, std::string& why) {
    return draw(document, cr, "", viewport, why);
}

}  // namespace rt::rasteriser
