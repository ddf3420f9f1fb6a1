/*
 * Parses, measures and draws SVG documents through librsvg, and checks well-formedness with
 * libxml2 alone. A handle made by parse is passed to geometry and the two draw functions, and
 * release drops its reference. Failures come back as null or false with the reason copied into the
 * caller's string, so no GError leaves these functions.
 */
#include <librsvg/rsvg.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <cctype>
#include <limits>

#include "art/SvgRasteriser.h"

namespace rt::rasteriser {

namespace {

void quiet(void*, xmlErrorPtr) {}

RsvgRectangle rectangle(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// librsvg's reason, and the error released.
std::string reason(GError* error, const char* otherwise) {
    // The message belongs to the error, so it is copied before the error is freed.
    std::string why = error && error->message ? error->message : otherwise;
    if (error) g_error_free(error);
    return why;
}

}  // namespace

RsvgHandle* parse(const std::string& text, const std::filesystem::path& path, std::string& why) {
    // The file's own folder is the base for images it links to.
    GInputStream* in =
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    GFile* base = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    // The stream reads the text in place, without a copy; the read is synchronous, so the text
    // need not outlive this call.
    RsvgHandle* h =
        rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(in);
    if (!h)
        why = reason(error, "unknown error");
    else if (error)
        g_error_free(error);
    while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
    // At 96 dpi a length of 25.4mm (one inch) measures 96 units.
    if (h) rsvg_handle_set_dpi(h, 96);
    return h;
}

// libxml2, which librsvg reads documents with, under librsvg's options: declarations and
// entities are read, as they decide it, but no tree is made, and nothing is said (librsvg's
// own reading says why when it refuses the text too).
bool wellFormed(const std::string& text) {
    // xmlParseChunk takes its length as an int; a longer text is left to the full reading.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    xmlInitParser();
    xmlSAXHandler sax{};
    // Fills in the default handlers; those for declarations and entities stay, while the ones for
    // content are cleared below.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = nullptr;
    sax.endElementNs = nullptr;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.characters = nullptr;
    sax.ignorableWhitespace = nullptr;
    sax.cdataBlock = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.warning = nullptr;
    sax.error = nullptr;
    sax.fatalError = nullptr;
    sax.serror = quiet;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt) return false;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_BIG_LINES);
    // The last argument marks the end of the text, so a document that breaks off is an error too.
    bool ok =
        xmlParseChunk(ctxt, text.data(), static_cast<int>(text.size()), 1) == 0 && ctxt->wellFormed;
    // The default start-of-document handler makes a document even without elements, and freeing
    // the context does not free it.
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    xmlFreeParserCtxt(ctxt);
    return ok;
}

void release(RsvgHandle* document) {
    if (document) g_object_unref(document);
}

bool geometry(RsvgHandle* document, const std::string& id, const Rect& viewport, Rect& ink,
              Rect& logical, std::string& why) {
    RsvgRectangle v = rectangle(viewport), i{}, l{};
    GError* error = nullptr;
    // A null id asks librsvg about the whole document.
    if (!rsvg_handle_get_geometry_for_layer(document, id.empty() ? nullptr : id.c_str(), &v, &i, &l,
                                            &error)) {
        why = reason(error, "unknown error");
        return false;
    }
    ink = {i.x, i.y, i.width, i.height};
    logical = {l.x, l.y, l.width, l.height};
    return true;
}

bool drawLayer(RsvgHandle* document, cairo_t* cr, const std::string& id, const Rect& viewport,
               std::string& why) {
    RsvgRectangle v = rectangle(viewport);
    GError* error = nullptr;
    if (rsvg_handle_render_layer(document, cr, id.empty() ? nullptr : id.c_str(), &v, &error))
        return true;
    why = reason(error, "unknown error");
    return false;
}

bool drawDocument(RsvgHandle* document, cairo_t* cr, const Rect& viewport, std::string& why) {
    RsvgRectangle v = rectangle(viewport);
    GError* error = nullptr;
    if (rsvg_handle_render_document(document, cr, &v, &error)) return true;
    why = reason(error, "unknown error");
    return false;
}

}  // namespace rt::rasteriser
