#include "art/SvgFile.h"

#include <cctype>
#include <limits>
#include <system_error>
#include <thread>

#include "log/DebugLog.h"

#include "art/ArtError.h"

namespace rt {

namespace {

// The document as the rasteriser reads it, or null with its reason.
RsvgHandle* parse(const std::string& text, const std::filesystem::path& path, std::string& why) {
    return rasteriser::parse(text, path, why);
}

}  // namespace

SvgFile::SvgFile(std::filesystem::path path, std::string label, Rect viewBox)
    : path_(std::move(path)), label_(std::move(label)), viewBox_(viewBox) {}

SvgFile::~SvgFile() {
    releaseSideHandle();
    rasteriser::release(handle_);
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
    if (source != text_ && !rasteriser::wellFormed(source)) {
        RsvgHandle* h = parse(source, path_, why);
        if (!h) refuse(why, true);
        rasteriser::release(h);
    }
    handle_ = parse(text_, path_, why);
    if (!handle_) refuse(why, source == text_);
}

Rect SvgFile::drawingExtent(const std::string& text, const std::filesystem::path& path) {
    std::string why;
    RsvgHandle* h = parse(text, path, why);
    if (!h) return {};
    Rect ink, logical;
    // Placed as drawn (the geometry of an element would be moved to the origin), over a unit
    // viewport, as librsvg's own measure of a document without a size.
    if (!rasteriser::geometry(h, "", Rect{0, 0, 1, 1}, ink, logical, why)) ink = {};
    rasteriser::release(h);
    return ink;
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
    rasteriser::release(h);
}

SvgFile::Parse SvgFile::newParse() const {
    std::string why;
    return Parse(parse(text_, path_, why));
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
        if (RsvgHandle* h = sideParse_.get()) rasteriser::release(h);
    side_.reset();
    sideDone_ = true;
}

std::size_t SvgFile::threadHandlesHeld() const {
    std::size_t n = 0;
    for (auto& h : threadHandles_) n += h != nullptr;
    return n;
}

}  // namespace rt
