#include "art/SvgFile.h"

#include <gio/gio.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <cctype>
#include <limits>
#include <system_error>
#include <thread>

#include "log/DebugLog.h"

#include "art/ArtError.h"

namespace rt {

namespace {

// The document as librsvg reads it, or null with librsvg's reason.
RsvgHandle* parse(const std::string& text, const std::filesystem::path& path, std::string& why) {
    // The file's own folder is the base for images it links to.
    GInputStream* in =
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    GFile* base = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(in);
    if (!h) why = error && error->message ? error->message : "unknown error";
    while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
    if (error) g_error_free(error);
    if (h) rsvg_handle_set_dpi(h, 96);
    return h;
}

void quiet(void*, xmlErrorPtr) {}

// Whether libxml2 finds `text` well-formed under the options librsvg reads documents with:
// declarations and entities are read, as they decide it, but no tree is made, and nothing is
// said (librsvg's own reading says why when it refuses the text too).
bool wellFormed(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    xmlInitParser();
    xmlSAXHandler sax{};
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
    bool ok =
        xmlParseChunk(ctxt, text.data(), static_cast<int>(text.size()), 1) == 0 && ctxt->wellFormed;
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    xmlFreeParserCtxt(ctxt);
    return ok;
}

}  // namespace

SvgFile::SvgFile(std::filesystem::path path, std::string label, Rect viewBox)
    : path_(std::move(path)), label_(std::move(label)), viewBox_(viewBox) {}

SvgFile::~SvgFile() {
    releaseSideHandle();
    if (handle_) g_object_unref(handle_);
}

void SvgFile::open(const std::string& source) {
    if (tried_ && handle_) return;
    tried_ = true;
    auto refuse = [&](const std::string& why, bool ownLines) {
        std::string where = label_;
        // libxml2's reasons say "... on line N column M ...".
        if (auto at = why.find("on line "); ownLines && at != std::string::npos) {
            std::size_t end = at + 8;
            while (end < why.size() && std::isdigit(static_cast<unsigned char>(why[end]))) ++end;
            if (end > at + 8) where += ": line " + why.substr(at + 8, end - at - 8);
        }
        throw ArtError(where + ": librsvg cannot read it (" + why + ")");
    };
    std::string why;
    // The file as written must read too (as Inkscape would read it), not only the text
    // rewritten from it, which drops what the library's own parser skips; its lines are
    // the file's. What the rewriting can drop is what libxml2 refuses, so libxml2 alone reads
    // it first, at a small part of the cost of librsvg's reading, and librsvg reads it only
    // when libxml2 refuses it, for librsvg's own verdict and reason.
    if (source != text_ && !wellFormed(source)) {
        RsvgHandle* h = parse(source, path_, why);
        if (!h) refuse(why, true);
        g_object_unref(h);
    }
    handle_ = parse(text_, path_, why);
    if (!handle_) refuse(why, source == text_);
}

Rect SvgFile::drawingExtent(const std::string& text, const std::filesystem::path& path) {
    std::string why;
    RsvgHandle* h = parse(text, path, why);
    if (!h) return {};
    RsvgRectangle ink{}, logical{};
    Rect out;
    // Placed as drawn (the geometry of an element would be moved to the origin), over a unit
    // viewport, as librsvg's own measure of a document without a size.
    RsvgRectangle unit{0, 0, 1, 1};
    if (rsvg_handle_get_geometry_for_layer(h, nullptr, &unit, &ink, &logical, nullptr))
        out = {ink.x, ink.y, ink.width, ink.height};
    g_object_unref(h);
    return out;
}

RsvgHandle* SvgFile::handle() const {
    if (tried_) return handle_;
    tried_ = true;
    std::string why;
    handle_ = parse(text_, path_, why);
    if (!handle_) DebugLog::warn("art: " + label_ + ": librsvg cannot read it: " + why);
    return handle_;
}

void SvgFile::Unref::operator()(RsvgHandle* h) const {
    g_object_unref(h);
}

RsvgHandle* SvgFile::threadHandle(int thread) const {
    if (thread < 1 || static_cast<std::size_t>(thread) > threadHandles_.size()) return nullptr;
    auto& slot = threadHandles_[static_cast<std::size_t>(thread - 1)];
    if (!slot) {
        // The text parsed once already; the caller draws the strip instead if it fails now.
        std::string why;
        slot.reset(parse(text_, path_, why));
    }
    return slot.get();
}

void SvgFile::reserveThreadHandles(int threads) const {
    if (threads > 0 && threadHandles_.size() < static_cast<std::size_t>(threads))
        threadHandles_.resize(static_cast<std::size_t>(threads));
}

void SvgFile::releaseThreadHandles() const {
    threadHandles_.clear();
}

RsvgHandle* SvgFile::sideHandle() const {
    if (side_ || sideDone_) return side_.get();
    // The text parsed once already; the caller measures alone if it fails now.
    if (sideParse_.valid()) {
        side_.reset(sideParse_.get());
    } else {
        std::string why;
        side_.reset(parse(text_, path_, why));
    }
    sideDone_ = !side_;
    return side_.get();
}

void SvgFile::startSideHandle() const {
    if (side_ || sideDone_ || sideParse_.valid() || std::thread::hardware_concurrency() < 2) return;
    try {
        sideParse_ = std::async(std::launch::async, [this] {
            std::string why;
            return parse(text_, path_, why);
        });
    } catch (const std::system_error&) {
        // No thread to be had now: it is made at its first use.
    }
}

void SvgFile::releaseSideHandle() const {
    if (sideParse_.valid())
        if (RsvgHandle* h = sideParse_.get()) g_object_unref(h);
    side_.reset();
    sideDone_ = true;
}

std::size_t SvgFile::threadHandlesHeld() const {
    std::size_t n = 0;
    for (auto& h : threadHandles_) n += h != nullptr;
    return n;
}

}  // namespace rt
