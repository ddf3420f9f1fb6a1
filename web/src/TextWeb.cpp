// Text in the browser: laid out by hand on cairo with FreeType and the game's fonts (the page
// puts them in /fonts), in place of pango. Lines break at newlines and, when the field wraps,
// at the last blank that fits (or inside a word too long for a line).
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/TextField.h"
#include "log/DebugLog.h"
#include "render/TextPainter.h"

namespace rt {

namespace {

constexpr double gutter = 2;

// The faces, made once: Liberation Sans for every font name (the art names no other), and
// WenQuanYi Micro Hei is left to a later day, as the page ships no CJK font yet.
cairo_font_face_t* face(bool bold) {
    static FT_Library library = nullptr;
    static cairo_font_face_t* faces[2] = {nullptr, nullptr};
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (tried[i]) return faces[i];
    tried[i] = true;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    const char* path =
        bold ? "/fonts/LiberationSans-Bold.ttf" : "/fonts/LiberationSans-Regular.ttf";
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path, 0, &ft) != 0) {
        DebugLog::warn(std::string("text: cannot read the font ") + path);
        return nullptr;
    }
    faces[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    return faces[i];
}

cairo_antialias_t antialiasFor(Quality q) {
    switch (q) {
        case Quality::Low:
            return CAIRO_ANTIALIAS_NONE;
        case Quality::Medium:
            return CAIRO_ANTIALIAS_FAST;
        case Quality::High:
            return CAIRO_ANTIALIAS_GRAY;
        case Quality::Best:
            return CAIRO_ANTIALIAS_BEST;
    }
    return CAIRO_ANTIALIAS_GRAY;
}

// Sets the face and size on `cr`, unhinted so that the layout is the same at every scale.
bool useFont(cairo_t* cr, const TextFormat& f, Quality quality) {
    cairo_font_face_t* ff = face(f.bold);
    if (!ff) return false;
    cairo_set_font_face(cr, ff);
    cairo_set_font_size(cr, f.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialiasFor(quality));
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return true;
}

double advance(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

// The lines of `text` at most `wrap` wide (no limit at 0 or below).
std::vector<std::string> lines(cairo_t* cr, const std::string& text, double wrap) {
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
                if (line.empty() || advance(cr, tried) <= wrap) {
                    line = tried;
                } else {
                    out.push_back(line);
                    line = word;
                }
                // A word wider than the line breaks between its characters (UTF-8 whole).
                while (advance(cr, line) > wrap && line.size() > 1) {
                    std::size_t cut = line.size() - 1;
                    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
                    std::size_t fit = cut;
                    while (fit > 1 && advance(cr, line.substr(0, fit)) > wrap) {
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
    if (!useFont(cr, format, Quality::High)) return {};
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double width = 0;
    auto all = lines(cr, text, wrapWidth);
    for (auto& l : all) width = std::max(width, advance(cr, l));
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
    if (useFont(cr, f, quality)) {
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        double inner = std::max(0.0, box.width - 2 * gutter);
        cairo_set_source_rgba(cr, ((f.color >> 16) & 0xff) / 255.0, ((f.color >> 8) & 0xff) / 255.0,
                              (f.color & 0xff) / 255.0, (f.color >> 24) / 255.0 * alpha);
        double y = box.y + gutter + fe.ascent;
        for (auto& line : lines(cr, field.text(), field.wordWrap() ? inner : 0)) {
            double w = advance(cr, line), dx = 0;
            if (f.align == TextFormat::Align::Center) dx = (inner - w) / 2;
            if (f.align == TextFormat::Align::Right) dx = inner - w;
            cairo_move_to(cr, box.x + gutter + dx, y);
            cairo_show_text(cr, line.c_str());
            y += fe.height;
        }
    }
    cairo_restore(cr);
}

}  // namespace rt
