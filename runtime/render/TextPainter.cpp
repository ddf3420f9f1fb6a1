/*
 * Draws one text field through a pango layout built afresh on each call. The box is clipped first,
 * then font options, font, alignment and wrapping are set on the layout before its text is
 * measured and shown. Changes to the cairo context lie between a save and a restore, so the
 * caller's matrix, clip and source come back.
 */
#include "render/TextPainter.h"

#include <pango/pangocairo.h>

#include <memory>

#include "display/TextField.h"
#include "render/TextAntialias.h"

namespace rt {

namespace {

constexpr double gutter = 2;

template <class T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
// Has the exact signature Deleter's template argument needs; g_object_unref itself takes an
// untyped pointer.
void unrefLayout(PangoLayout* l) {
    g_object_unref(l);
}

}  // namespace

void paintText(cairo_t* cr, const TextField& field, const Matrix& m, double alpha,
               Quality quality) {
    // Returns before cairo_save, so there is nothing to restore.
    if (field.text().empty()) return;
    const TextFormat& f = field.format();
    Rect box = field.localBounds();
    cairo_save(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);

    std::unique_ptr<PangoLayout, Deleter<PangoLayout, unrefLayout>> layout(
        pango_cairo_create_layout(cr));
    // Unhinted metrics: the layout is the same at every display scale.
    std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_t, cairo_font_options_destroy>>
        options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), antialiasFor(quality));
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options.get());
    // The layout must be told that its context's options changed, or it may keep using what it
    // worked out before.
    pango_layout_context_changed(layout.get());

    std::unique_ptr<PangoFontDescription,
                    Deleter<PangoFontDescription, pango_font_description_free>>
        desc(pango_font_description_from_string(f.font.c_str()));
    // Absolute size is in device units, not points, so font resolution does not scale it: 12
    // becomes 12 * 1024 pango units.
    pango_font_description_set_absolute_size(desc.get(), f.size * PANGO_SCALE);
    pango_font_description_set_weight(desc.get(), f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), desc.get());
    PangoAlignment align = f.align == TextFormat::Align::Center  ? PANGO_ALIGN_CENTER
                           : f.align == TextFormat::Align::Right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout.get(), align);
    double inner = std::max(0.0, box.width - 2 * gutter);
    if (field.wordWrap()) {
        pango_layout_set_width(layout.get(), static_cast<int>(inner * PANGO_SCALE));
        // Breaks between words, and inside a word only when it is too long for a line.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), field.text().c_str(),
                          static_cast<int>(field.text().size()));

    double dx = 0;
    if (!field.wordWrap()) {
        // Without wrapping the layout is as wide as its text: place it in the box ourselves.
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        double w = static_cast<double>(logical.width) / PANGO_SCALE;
        // In a box 100 wide, inner is 96: text 40 wide shifts by 28 when centred and 56 when
        // right-aligned. Text wider than inner gives a negative shift, so it overflows to the
        // left.
        if (f.align == TextFormat::Align::Center) dx = (inner - w) / 2;
        if (f.align == TextFormat::Align::Right) dx = inner - w;
    }
    cairo_move_to(cr, box.x + gutter + dx, box.y + gutter);
    // The colour's top byte is its own alpha, multiplied by the caller's.
    cairo_set_source_rgba(cr, ((f.color >> 16) & 0xff) / 255.0, ((f.color >> 8) & 0xff) / 255.0,
                          (f.color & 0xff) / 255.0, (f.color >> 24) / 255.0 * alpha);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

}  // namespace rt
