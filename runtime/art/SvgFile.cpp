#include "art/SvgFile.h"

#include <gio/gio.h>

#include <cctype>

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

}  // namespace

SvgFile::SvgFile(std::filesystem::path path, std::string label, Rect viewBox)
    : path_(std::move(path)), label_(std::move(label)), viewBox_(viewBox) {}

SvgFile::~SvgFile() {
    if (handle_) g_object_unref(handle_);
}

SvgFile::SourceCheck SvgFile::checkSource(const std::string& source,
                                          const std::filesystem::path& path) {
    // Deferred to open() where no thread can be had.
    return std::async(std::launch::async | std::launch::deferred,
                      [&source, path]() -> std::optional<std::string> {
                          std::string why;
                          RsvgHandle* h = parse(source, path, why);
                          if (!h) return why;
                          g_object_unref(h);
                          return std::nullopt;
                      });
}

void SvgFile::open(const std::string& source, SourceCheck* checked) {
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
    handle_ = parse(text_, path_, why);
    // The file as written must read too (as Inkscape would read it), not only the text
    // rewritten from it, which drops what the library's own parser skips; its lines are
    // the file's, and its refusal is said before the text's. The check was read meanwhile.
    if (source != text_) {
        std::optional<std::string> refused;
        if (checked && checked->valid()) {
            refused = checked->get();
        } else {
            std::string sourceWhy;
            if (RsvgHandle* h = parse(source, path_, sourceWhy))
                g_object_unref(h);
            else
                refused = sourceWhy;
        }
        if (refused) {
            if (handle_) g_object_unref(handle_);
            handle_ = nullptr;
            refuse(*refused, true);
        }
    }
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

std::size_t SvgFile::threadHandlesHeld() const {
    std::size_t n = 0;
    for (auto& h : threadHandles_) n += h != nullptr;
    return n;
}

}  // namespace rt
