// Text in the browser: laid out by hand on cairo with FreeType and the game's fonts (the page
// puts them in /fonts), in place of pango. Lines break at newlines and, when the field wraps,
// at the last blank that fits (or inside a word too long for a line).
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/TextField.h"
#include "log/DebugLog.h"
#include "render/TextAntialias.h"
#include "render/TextPainter.h"

namespace rt {

namespace {

constexpr double gutter = 2;

struct Face {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// A face read once from the page's fonts; null (said once) when it cannot be read.
const Face* load(const char* path) {
    static FT_Library library = nullptr;
    static std::vector<std::pair<std::string, Face>> faces;
    for (auto& [p, f] : faces)
        if (p == path) return f.cairo ? &f : nullptr;
    faces.emplace_back(path, Face{});
    Face& f = faces.back().second;
    if ((!library && FT_Init_FreeType(&library) != 0) ||
        FT_New_Face(library, path, 0, &f.ft) != 0) {
        DebugLog::warn(std::string("text: cannot read the font ") + path);
        return nullptr;
    }
    f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, 0);
    return &f;
}

// The code point of the UTF-8 character at `i`, which moves past it (a broken byte is one
// character of its own).
FT_ULong next(const std::string& s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    FT_ULong c = more == 3 ? b & 0x07u : more == 2 ? b & 0x0fu : more == 1 ? b & 0x1fu : b;
    for (; more > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80; --more)
        c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3fu);
    return c;
}

bool draws(const Face& f, FT_ULong c) {
    return c < 0x20 || FT_Get_Char_Index(f.ft, c) != 0;
}

// A stretch of text drawn in one face.
struct Run {
    const Face* face;
    std::string text;
};

// Liberation Sans for every font name (the art names no other); the characters it has no
// glyph for (Chinese) are drawn in WenQuanYi Micro Hei, character by character as fontconfig
// falls back natively, so that the Latin letters of a Chinese line keep their own face.
std::vector<Run> runs(bool bold, const std::string& text) {
    const Face* latin =
        load(bold ? "/fonts/LiberationSans-Bold.ttf" : "/fonts/LiberationSans-Regular.ttf");
    std::vector<Run> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t from = i;
        FT_ULong c = next(text, i);
        const Face* f = latin;
        if (!latin || !draws(*latin, c)) {
            const Face* cjk = load("/fonts/wqy-microhei.ttc");
            if (cjk && (!latin || draws(*cjk, c))) f = cjk;
        }
        if (!f) continue;
        if (out.empty() || out.back().face != f) out.push_back({f, {}});
        out.back().text.append(text, from, i - from);
    }
    return out;
}

// Sets the size on `cr`, unhinted so that the layout is the same at every scale, and the line
// metrics of `text`: those of every face it is drawn in. False when no face can be read.
bool useFont(cairo_t* cr, const TextFormat& f, Quality quality, const std::string& text,
             cairo_font_extents_t& extents) {
    auto all = runs(f.bold, text.empty() ? std::string(" ") : text);
    if (all.empty()) all = runs(f.bold, " ");
    if (all.empty()) return false;
    cairo_set_font_size(cr, f.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialiasFor(quality));
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    extents = {};
    std::vector<const Face*> seen;
    for (const Run& r : all) {
        if (std::find(seen.begin(), seen.end(), r.face) != seen.end()) continue;
        seen.push_back(r.face);
        cairo_set_font_face(cr, r.face->cairo);
        cairo_font_extents_t e;
        cairo_font_extents(cr, &e);
        extents.ascent = std::max(extents.ascent, e.ascent);
        extents.descent = std::max(extents.descent, e.descent);
        extents.height = std::max(extents.height, e.height);
    }
    return true;
}

// The glyphs of a run from `x` on, placed as pango places them natively: each glyph's
// advance is the face's unhinted one plus its kerning with the glyph after it in the run,
// rounded to whole pixels. Returns the x after the last glyph.
double place(const Run& r, double size, double x, std::vector<cairo_glyph_t>* out) {
    FT_Face ft = r.face->ft;
    double perUnit = size / ft->units_per_EM;
    std::vector<FT_UInt> glyphs;
    for (std::size_t i = 0; i < r.text.size();)
        glyphs.push_back(FT_Get_Char_Index(ft, next(r.text, i)));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        FT_Fixed units = 0;
        FT_Get_Advance(ft, glyphs[i], FT_LOAD_NO_SCALE, &units);
        double width = static_cast<double>(units);
        if (i + 1 < glyphs.size() && FT_HAS_KERNING(ft)) {
            FT_Vector kern{};
            if (FT_Get_Kerning(ft, glyphs[i], glyphs[i + 1], FT_KERNING_UNSCALED, &kern) == 0)
                width += static_cast<double>(kern.x);
        }
        if (out) out->push_back({glyphs[i], x, 0});
        x += std::round(width * perUnit);
    }
    return x;
}

// The size set on `cr` by useFont.
double sizeOn(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_font_matrix(cr, &m);
    return m.yy;
}

double advance(cairo_t* cr, bool bold, const std::string& s) {
    double x = 0, size = sizeOn(cr);
    for (const Run& r : runs(bold, s)) x = place(r, size, x, nullptr);
    return x;
}

// Draws `s` from the current point, run by run.
void show(cairo_t* cr, bool bold, const std::string& s) {
    double x0 = 0, y0 = 0, x = 0, size = sizeOn(cr);
    cairo_get_current_point(cr, &x0, &y0);
    for (const Run& r : runs(bold, s)) {
        std::vector<cairo_glyph_t> glyphs;
        x = place(r, size, x, &glyphs);
        for (auto& g : glyphs) {
            g.x += x0;
            g.y = y0;
        }
        cairo_set_font_face(cr, r.face->cairo);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
}

// The lines of `text` at most `wrap` wide (no limit at 0 or below).
std::vector<std::string> lines(cairo_t* cr, bool bold, const std::string& text, double wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? end : end - start);
        if (wrap <= 0) {
            out.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t blank = para.find(' ', i);
                std::string word = para.substr(i, blank == std::string::npos ? blank : blank - i);
                std::string tried = line.empty() ? word : line + " " + word;
                if (line.empty() || advance(cr, bold, tried) <= wrap) {
                    line = tried;
                } else {
                    out.push_back(line);
                    line = word;
                }
                // A word wider than the line breaks between its characters (UTF-8 whole).
                while (advance(cr, bold, line) > wrap && line.size() > 1) {
                    std::size_t cut = line.size() - 1;
                    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
                    std::size_t fit = cut;
                    while (fit > 1 && advance(cr, bold, line.substr(0, fit)) > wrap) {
                        --fit;
                        while (fit > 0 && (static_cast<unsigned char>(line[fit]) & 0xc0) == 0x80)
                            --fit;
                    }
                    if (fit == 0) break;
                    out.push_back(line.substr(0, fit));
                    line = line.substr(fit);
                }
                i = blank == std::string::npos ? para.size() : blank + 1;
            }
            out.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

cairo_t* scratch() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

}  // namespace

TextMetrics measureText(const std::string& text, const TextFormat& format, double wrapWidth) {
    cairo_t* cr = scratch();
    cairo_font_extents_t fe;
    if (!useFont(cr, format, Quality::High, text, fe)) return {};
    double width = 0;
    auto all = lines(cr, format.bold, text, wrapWidth);
    for (auto& l : all) width = std::max(width, advance(cr, format.bold, l));
    return {std::ceil(width), std::ceil(fe.height * static_cast<double>(all.size()))};
}

void paintText(cairo_t* cr, const TextField& field, const Matrix& m, double alpha,
               Quality quality) {
    if (field.text().empty()) return;
    const TextFormat& f = field.format();
    Rect box = field.localBounds();
    cairo_save(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_font_extents_t fe;
    if (useFont(cr, f, quality, field.text(), fe)) {
        double inner = std::max(0.0, box.width - 2 * gutter);
        cairo_set_source_rgba(cr, ((f.color >> 16) & 0xff) / 255.0, ((f.color >> 8) & 0xff) / 255.0,
                              (f.color & 0xff) / 255.0, (f.color >> 24) / 255.0 * alpha);
        double y = box.y + gutter + fe.ascent;
        for (auto& line : lines(cr, f.bold, field.text(), field.wordWrap() ? inner : 0)) {
            double w = advance(cr, f.bold, line), dx = 0;
            if (f.align == TextFormat::Align::Center) dx = (inner - w) / 2;
            if (f.align == TextFormat::Align::Right) dx = inner - w;
            cairo_move_to(cr, box.x + gutter + dx, y);
            show(cr, f.bold, line);
            y += fe.height;
        }
    }
    cairo_restore(cr);
}

}  // namespace rt
