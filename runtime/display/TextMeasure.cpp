/*
 * Measures text with pango by building a throwaway layout for each call and returning its logical
 * size in whole pixels. The smart pointers release the pango objects on return; the font map is
 * shared and not owned here.
 */
#include <pango/pangocairo.h>

#include <memory>

#include "display/TextField.h"

namespace rt {

TextMetrics measureText(const std::string& text, const TextFormat& format, double wrapWidth) {
    // Layouts measured on pango's shared font map at one unit per pixel.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> ctx(pango_font_map_create_context(map),
                                                                 g_object_unref);
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_layout_new(ctx.get()),
                                                                   g_object_unref);
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> desc(
        pango_font_description_from_string(format.font.c_str()), pango_font_description_free);
    // An absolute size is in pango units, not points, so it does not depend on the font map's
    // resolution.
    pango_font_description_set_absolute_size(desc.get(), format.size * PANGO_SCALE);
    pango_font_description_set_weight(desc.get(),
                                      format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), desc.get());
    // Zero or less leaves the width unset, so lines break only where the text itself breaks.
    if (wrapWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical;
    // The logical box counts line height rather than inked pixels, so empty text still has a
    // height.
    pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
    return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

}  // namespace rt
