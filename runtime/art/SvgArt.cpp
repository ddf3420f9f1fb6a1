#include "art/SvgArt.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "log/DebugLog.h"

namespace rt {

bool fitsWhole(const Rect& bounds, double scale) {
    return fitScale(bounds, scale) >= scale;
}

double drawableScale(const Rect& bounds, double scale) {
    constexpr double kMaxCoordinate = 1 << 22;
    double extent = std::max(bounds.width, bounds.height);
    return extent > 0 && std::isfinite(extent) ? std::min(scale, kMaxCoordinate / extent) : scale;
}

std::shared_ptr<Raster> blankRaster(Rect bounds, double scale, double phaseX, double phaseY,
                                    RasterCache* room, std::size_t scratch) {
    auto r = std::make_shared<Raster>();
    r->scale = scale;
    if (bounds.empty() || !(scale > 0) || !std::isfinite(bounds.x) || !std::isfinite(bounds.y) ||
        !std::isfinite(bounds.width) || !std::isfinite(bounds.height) || !std::isfinite(scale))
        return r;
    scale = fitScale(bounds, scale);
    r->scale = scale;
    double x0 = std::floor(bounds.x * scale + phaseX), y0 = std::floor(bounds.y * scale + phaseY);
    double x1 = std::ceil(bounds.right() * scale + phaseX),
           y1 = std::ceil(bounds.bottom() * scale + phaseY);
    r->originX = (x0 - phaseX) / scale;
    r->originY = (y0 - phaseY) / scale;
    r->width = static_cast<int>(x1 - x0);
    r->height = static_cast<int>(y1 - y0);
    r->stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, r->width);
    if (room)
        room->makeRoom(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height) +
                       scratch);
    r->pixels.resize(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height));
    return r;
}

SvgArt::SvgArt(std::shared_ptr<const SvgFile> file, std::vector<std::string> ids, Matrix docToLocal,
               Ink ink, bool layered, bool inStrips, std::shared_ptr<ArtContext> context)
    : file_(std::move(file)),
      docToLocal_(docToLocal),
      ink_(ink),
      layered_(layered),
      inStrips_(inStrips && !layered),
      context_(std::move(context)),
      key_(context_->cache.newArtId()) {
    for (auto& id : ids) ids_.push_back("#" + id);
}

SvgArt::~SvgArt() {
    context_->ahead.drop(key_);  // nobody will show it
}

Rect SvgArt::bounds() const {
    if (bounds_) return *bounds_;
    findClips();
    RsvgHandle* h = file_->handle();
    Rect doc = docToLocal_.apply(file_->viewBox());
    if (!h)
        bounds_ = Rect{};
    else if (ink_ == Ink::Exact)
        bounds_ = inkBounds(h);
    else if (ink_ == Ink::Loose)
        bounds_ = drawnBounds(inkBounds(h, true).intersected(doc));
    else
        bounds_ = drawnBounds(doc);
    return *bounds_;
}

Rect SvgArt::inkBounds(RsvgHandle* h, bool boxIfNoInk) const {
    // With the viewport at the origin librsvg places every element alike (with the viewBox's
    // position it misplaces groups that have opacity); nothing outside the document is drawn.
    Rect vb = file_->viewBox();
    Rect viewport{0, 0, vb.width, vb.height};
    Rect b;
    for (auto& id : ids_) {
        Rect ink, logical;
        std::string why;
        if (!rasteriser::geometry(h, id, viewport, ink, logical, why)) {
            DebugLog::warn("art: " + file_->label() + ": no geometry for " + id + ": " + why);
            continue;
        }
        // An image has no ink for librsvg, only its box (what is drawn lies within it), and a
        // group around an image and other art has the ink of the rest: the box counts too. A
        // thin stroke may have no ink either: the box of a line, which has no height, still
        // says where it lies.
        bool inked = ink.width > 0 || ink.height > 0;
        if (boxIfNoInk && (logical.width > 0 || logical.height > 0 || !inked)) {
            if (!inked) {
                ink = logical;
            } else {
                double x0 = std::min(ink.x, logical.x), y0 = std::min(ink.y, logical.y);
                double x1 = std::max(ink.x + ink.width, logical.x + logical.width);
                double y1 = std::max(ink.y + ink.height, logical.y + logical.height);
                ink = {x0, y0, x1 - x0, y1 - y0};
            }
        }
        // librsvg measures at a tolerance of one unit, where a pen of a quarter unit is a point
        // and curves and round caps fall short by up to the tolerance: a loose rectangle takes
        // in that unit on every side.
        double pad = boxIfNoInk ? 1 : 0;
        Rect inDoc =
            Rect{ink.x + vb.x - pad, ink.y + vb.y - pad, ink.width + 2 * pad, ink.height + 2 * pad}
                .intersected(vb);
        b = b.united(docToLocal_.apply(inDoc));
    }
    return b;
}

void SvgArt::findClips() const {
    if (clipsFound_) return;
    clipsFound_ = true;
    RsvgHandle* h = file_->handle();
    if (!h || clipped_.size() != ids_.size()) return;
    Rect vb = file_->viewBox();
    Rect viewport{0, 0, vb.width, vb.height};
    clips_.assign(ids_.size(), Rect{});
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (!clipped_[i]) continue;
        Rect ink, logical;
        std::string why;
        if (!rasteriser::geometry(h, ids_[i], viewport, ink, logical, why)) continue;
        if (ink.width <= 0 && ink.height <= 0) continue;  // nothing measured: drawn unclipped
        // As a loose ink rectangle (see inkBounds): librsvg's tolerance of one unit around.
        clips_[i] = Rect{ink.x + vb.x - 1, ink.y + vb.y - 1, ink.width + 2, ink.height + 2};
    }
}

std::size_t SvgArt::scratchBytes(double scale) const {
    if (!layered_) return 0;
    Rect doc = docToLocal_.apply(file_->viewBox());
    double pixels = std::ceil(doc.width * scale) * std::ceil(doc.height * scale);
    if (!(pixels > 0) || !std::isfinite(pixels)) return 0;
    // Room for more than a raster's bound would empty the cache for nothing it could keep.
    return static_cast<std::size_t>(std::min(pixels, kMaxRasterPixels)) * 4;
}

namespace {

// The whole pixels `region` covers at scale `m`: their origin and size.
void pixelsOf(const Rect& region, double m, double& ox, double& oy, int& w, int& h) {
    ox = std::floor(region.x * m);
    oy = std::floor(region.y * m);
    w = static_cast<int>(std::ceil(region.right() * m) - ox);
    h = static_cast<int>(std::ceil(region.bottom() * m) - oy);
}

}  // namespace

Rect SvgArt::drawnBounds(Rect region) const {
    // The drawn pixels are exact. They are drawn over the region that may hold them at the
    // display scale and kept, cropped, as the raster of that scale: measuring costs no extra
    // drawing.
    if (region.empty()) return {};
    if (auto together = measureTogether(region)) return *together;
    double ox = 0, oy = 0;
    int w = 0, hgt = 0;
    pixelsOf(region, fitScale(region, context_->hitScale), ox, oy, w, hgt);
    context_->cache.makeRoom(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt) * 4);
    return install(measure(region, nullptr));
}

SvgArt::Measured SvgArt::measure(Rect region, RsvgHandle* own) const {
    Measured out;
    double m = context_->hitScale;
    // Past the bound on a raster's size it is measured at a lower scale, and not kept.
    bool keep = fitsWhole(region, m);
    m = fitScale(region, m);
    double ox = 0, oy = 0;
    int w = 0, hgt = 0;
    pixelsOf(region, m, ox, oy, w, hgt);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto place = [&](cairo_t* cr) {
        cairo_translate(cr, -ox, -oy);
        cairo_scale(cr, m, m);
    };
    if (data && own) {
        cairo_t* cr = cairo_create(surface);
        place(cr);
        draw(own, cr, out.problems);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    } else if (data) {
        out.problems = context_->painter.paint(
            file_, data, w, hgt, stride, inStrips_,
            [&](cairo_t* cr, RsvgHandle* h, std::vector<std::string>& said) {
                place(cr);
                draw(h, cr, said);
            });
        cairo_surface_mark_dirty(surface);
    }
    auto rowAt = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(data +
                                                      static_cast<std::ptrdiff_t>(y) * stride);
    };
    int x0 = w, x1 = -1, y0 = hgt, y1 = -1;
    for (int y = 0; data && y < hgt; ++y) {
        // Premultiplied: a pixel is drawn exactly when its word is not zero.
        const std::uint32_t* row = rowAt(y);
        int a = 0;
        while (a < w && !row[a]) ++a;
        if (a == w) continue;
        int b = w - 1;
        while (!row[b]) --b;
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 >= x0) {
        out.found = {(ox + x0) / m, (oy + y0) / m, (x1 - x0 + 1) / m, (y1 - y0 + 1) / m};
        if (keep) {
            auto r = std::make_shared<Raster>();
            r->scale = m;
            r->originX = out.found.x;
            r->originY = out.found.y;
            r->width = x1 - x0 + 1;
            r->height = y1 - y0 + 1;
            r->stride = r->width * 4;
            r->pixels.resize(static_cast<std::size_t>(r->stride) *
                             static_cast<std::size_t>(r->height));
            for (int y = 0; y < r->height; ++y)
                std::memcpy(
                    &r->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r->stride)],
                    rowAt(y0 + y) + x0, static_cast<std::size_t>(r->stride));
            out.kept = std::move(r);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

Rect SvgArt::install(Measured&& m) const {
    for (auto& p : m.problems) DebugLog::warn(p);
    if (m.kept) {
        double scale = m.kept->scale;
        context_->cache.insert(key_, scale, std::move(m.kept));
    }
    return m.found;
}

std::optional<Rect> SvgArt::measureTogether(Rect region) const {
    if (!measuredByDrawing()) return std::nullopt;
    // The file's other pieces measured the same way that display objects hold now (the
    // library's template holds each once): what the frame being drawn shows.
    std::vector<std::shared_ptr<const SvgArt>> others;
    bool left = false;  // pieces not measured yet, shown or not
    for (auto& w : file_->measuredPieces()) {
        bool shown = w.use_count() > 1;
        auto p = w.lock();
        if (!p || p.get() == this || p->bounds_) continue;
        left = true;
        if (shown) others.push_back(std::move(p));
    }
    if (others.empty()) {
        // Nothing to draw beside it now; once every piece is measured the parse goes.
        if (!left) file_->releaseSideHandle();
        return std::nullopt;
    }
    RsvgHandle* main = file_->handle();
    if (!main || std::thread::hardware_concurrency() < 2) return std::nullopt;
    std::vector<const SvgArt*> batch{this};
    for (auto& p : others) batch.push_back(p.get());
    std::stable_sort(batch.begin(), batch.end(),
                     [](const SvgArt* a, const SvgArt* b) { return a->weight_ > b->weight_; });
    for (auto* p : batch) p->findClips();
    std::vector<Rect> regions;
    for (auto* p : batch)
        regions.push_back(p == this ? region : p->docToLocal_.apply(file_->viewBox()));
    double ox = 0, oy = 0;
    int w = 0, hgt = 0;
    pixelsOf(region, fitScale(region, context_->hitScale), ox, oy, w, hgt);
    context_->cache.makeRoom(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt) * 8);
    std::vector<Measured> results(batch.size());
    std::atomic<std::size_t> next{0};
    auto work = [&](RsvgHandle* h) {
        for (std::size_t i; (i = next.fetch_add(1)) < batch.size();)
            if (!regions[i].empty()) results[i] = batch[i]->measure(regions[i], h);
    };
    // The thread beside reads the file first (once for all of the file's measures), taking
    // pieces once it can draw them; those it never takes are drawn here.
    std::future<void> beside;
    try {
        beside = std::async(std::launch::async, [&] {
            if (RsvgHandle* side = file_->sideHandle()) work(side);
        });
    } catch (const std::system_error&) {
        // No thread to be had: all of them here, one after another.
    }
    work(main);
    if (beside.valid()) beside.get();
    Rect own;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i] == this)
            own = install(std::move(results[i]));
        else
            batch[i]->bounds_ = batch[i]->install(std::move(results[i]));
    }
    bool rest = false;
    for (auto& w : file_->measuredPieces()) {
        auto p = w.lock();
        rest = rest || (p && p.get() != this && !p->bounds_);
    }
    if (!rest) file_->releaseSideHandle();
    return own;
}

void SvgArt::clipToViewBox(cairo_t* cr) const {
    // Nothing outside the viewBox is drawn: the whole file is drawn on the whole pixels that
    // its viewBox touches (its origin on a pixel's corner), and librsvg draws a layer
    // unclipped. Art at a fractional offset or turned still ends where the file ends.
    Rect vb = file_->viewBox();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Pixels a document unit, across and down.
    double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    constexpr double kSlack = 1e-6;  // of a pixel: an edge on a pixel's edge stays there
    double x0 = std::floor(vb.x * sx + kSlack) / sx, x1 = std::ceil(vb.right() * sx - kSlack) / sx;
    double y0 = std::floor(vb.y * sy + kSlack) / sy, y1 = std::ceil(vb.bottom() * sy - kSlack) / sy;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
}

bool drawsLayersAsIs(const Matrix& m) {
    double scale = std::max(std::abs(m.a) + std::abs(m.c), std::abs(m.b) + std::abs(m.d));
    constexpr double eps = 1e-9;
    return m.a > 0 && m.d > 0 && std::abs(m.b) <= eps * scale && std::abs(m.c) <= eps * scale;
}

void SvgArt::draw(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const {
    cairo_matrix_t m{docToLocal_.a, docToLocal_.b,  docToLocal_.c,
                     docToLocal_.d, docToLocal_.tx, docToLocal_.ty};
    cairo_transform(cr, &m);
    clipToViewBox(cr);
    cairo_matrix_t now;
    cairo_get_matrix(cr, &now);
    if (layered_ && !drawsLayersAsIs(Matrix{now.xx, now.yx, now.xy, now.yy, now.x0, now.y0}))
        drawUpright(h, cr, problems);
    else
        drawLayers(h, cr, problems);
}

void SvgArt::drawUpright(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const {
    // librsvg sizes the scratch surface of a layer by the device matrix it is handed, taking
    // it to be upright: turned or mirrored, the surface has no width (it panics) or a negative
    // one (the layer is not drawn). So the piece is drawn upright at the device's resolution
    // and that drawing turned.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);  // in document units
    Rect area = Rect{x0, y0, x1 - x0, y1 - y0}.intersected(file_->viewBox());
    if (area.empty() || !(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    // As many pixels as the device's, give or take the turn; no more than a raster holds.
    double fit = fitScale(Rect{0, 0, area.width * sx, area.height * sy}, 1);
    sx *= fit;
    sy *= fit;
    double ox = std::floor(area.x * sx) - 1, oy = std::floor(area.y * sy) - 1;
    int w = static_cast<int>(std::ceil(area.right() * sx) + 1 - ox);
    int hgt = static_cast<int>(std::ceil(area.bottom() * sy) + 1 - oy);
    cairo_surface_t* upright = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* u = cairo_create(upright);
    cairo_translate(u, -ox, -oy);
    cairo_scale(u, sx, sy);
    clipToViewBox(u);
    drawLayers(h, u, problems);
    cairo_destroy(u);
    cairo_save(cr);
    cairo_scale(cr, 1 / sx, 1 / sy);
    cairo_translate(cr, ox, oy);
    cairo_set_source_surface(cr, upright, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(upright);
}

namespace {

// Clips `cr` to the whole device pixels that `area` (user units) touches, and one more around:
// the pixels an element whose ink is `area` can draw on.
void clipToPixelsOf(cairo_t* cr, const Rect& area) {
    double xs[] = {area.x, area.right(), area.x, area.right()};
    double ys[] = {area.y, area.y, area.bottom(), area.bottom()};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    x0 = std::floor(x0) - 1;
    y0 = std::floor(y0) - 1;
    cairo_rectangle(cr, x0, y0, std::ceil(x1) + 1 - x0, std::ceil(y1) + 1 - y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
}

}  // namespace

void SvgArt::drawLayers(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const {
    bool any = clips_.size() == ids_.size();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        const std::string& id = ids_[i];
        bool clip = any && !clips_[i].empty();
        if (clip) {
            cairo_save(cr);
            clipToPixelsOf(cr, clips_[i]);
        }
        std::string why;
        if (!rasteriser::drawLayer(h, cr, id, file_->viewBox(), why))
            problems.push_back("art: " + file_->label() + ": cannot draw " + id + ": " + why);
        if (clip) cairo_restore(cr);
    }
}

void SvgArt::drawOn(unsigned char* data, int width, int height, int stride,
                    const std::function<void(cairo_t*)>& place) const {
    auto problems =
        context_->painter.paint(file_, data, width, height, stride, inStrips_,
                                [&](cairo_t* cr, RsvgHandle* h, std::vector<std::string>& said) {
                                    place(cr);
                                    draw(h, cr, said);
                                });
    for (auto& p : problems) DebugLog::warn(p);
}

namespace {

// A parse of `file` for the calling thread alone, kept for the files it drew last: librsvg
// draws a document on one thread at a time. Let go when the thread ends or the file goes.
RsvgHandle* parseOfThisThread(const std::shared_ptr<const SvgFile>& file) {
    constexpr std::size_t kKept = 2;
    struct Held {
        const SvgFile* file;
        std::weak_ptr<const SvgFile> alive;
        SvgFile::Parse parse;
    };
    thread_local std::list<Held> held;
    std::erase_if(held, [](const Held& h) { return h.alive.expired(); });
    auto it =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.file == file.get(); });
    if (it != held.end()) {
        held.splice(held.begin(), held, it);
    } else {
        held.push_front(Held{file.get(), file, file->newParse()});
        while (held.size() > kKept) held.pop_back();
    }
    return held.front().parse.get();
}

}  // namespace

// raster(scale) in two: the blank raster made and the cache's room found here, the drawing on
// another thread with a parse of its own, the result kept in the cache back here. The art
// source that needs the raster meanwhile waits for the drawing and keeps it itself.
class SvgArt::AheadJob : public RasterJob {
  public:
    AheadJob(const SvgArt& art, double scale, std::shared_ptr<Raster> raster)
        : art_(art), scale_(scale), bytes_(raster->bytes()), raster_(std::move(raster)) {
        art_.context_->drawingAhead[{art_.key_, scale_}] = this;
    }
    ~AheadJob() override {
        auto& drawing = art_.context_->drawingAhead;
        if (auto it = drawing.find({art_.key_, scale_}); it != drawing.end() && it->second == this)
            drawing.erase(it);
    }

    void draw() override {
        if (RsvgHandle* h = parseOfThisThread(art_.file_)) {
            Raster& r = *raster_;
            problems_ = StripPainter::paintAlone(
                *art_.file_, h, r.pixels.data(), r.width, r.height, r.stride, art_.inStrips_,
                [&](cairo_t* cr, RsvgHandle* own, std::vector<std::string>& said) {
                    cairo_scale(cr, r.scale, r.scale);
                    cairo_translate(cr, -r.originX, -r.originY);
                    art_.draw(own, cr, said);
                });
            raster_ = cropToInk(std::move(raster_));
            // Packed here, off the game's thread, unless a frame waits for it.
            if (!neededNow_) {
                packed_ = PackedRaster::pack(*raster_);
                raster_.reset();
                packedBytes_ = packed_.bytes();
            }
            drawn_ = true;  // else left to be drawn when shown
        }
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        done_.notify_all();
    }

    void install() override {
        if (settle()) art_.keepAhead(scale_, std::move(raster_), std::move(packed_));
    }

    // Waits for the drawing (which its thread was handed) and keeps it in the cache: it is
    // needed now.
    void finishHere() {
        neededNow_ = true;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
        lock.unlock();
        if (!settle()) return;
        if (raster_)
            art_.context_->cache.insert(art_.key_, scale_, std::move(raster_));
        else
            art_.unpackIntoCache(scale_, packed_);  // packed before the frame asked
    }

    std::size_t bytes() const override { return bytes_; }
    std::size_t keptBytes() const override { return packedBytes_ ? packedBytes_ : bytes_; }

  private:
    // Says what librsvg refused, once; whether there is a drawing left to keep (none when it
    // was not drawn, was kept already, or the cache has the raster meanwhile).
    bool settle() {
        if (!drawn_) return false;
        for (auto& p : problems_) DebugLog::warn(p);
        problems_.clear();
        drawn_ = false;
        return !art_.context_->cache.find(art_.key_, scale_);
    }

    const SvgArt& art_;
    double scale_;
    std::size_t bytes_;
    std::shared_ptr<Raster> raster_;
    PackedRaster packed_;
    std::size_t packedBytes_ = 0;
    std::atomic<bool> neededNow_{false};
    std::vector<std::string> problems_;
    bool drawn_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

std::shared_ptr<const Raster> SvgArt::raster(double scale) const {
    if (auto hit = context_->cache.find(key_, scale)) return hit;
    if (auto it = context_->drawingAhead.find({key_, scale}); it != context_->drawingAhead.end()) {
        static_cast<AheadJob*>(it->second)->finishHere();
        if (auto hit = context_->cache.find(key_, scale)) return hit;
    }
    // Drawn ahead: unpacked, which costs little more than copying its ink.
    if (auto packed = context_->ahead.take(key_, scale)) return unpackIntoCache(scale, *packed);
    if (!bounds_) {
        Rect b = bounds();  // measuring may leave the raster of the display scale
        (void)b;
        if (auto hit = context_->cache.find(key_, scale)) return hit;
    }
    // The scratch layer's pages are taken from what only the cache holds, not added to it.
    auto r = blankRaster(bounds(), scale, 0, 0, &context_->cache, scratchBytes(scale));
    paint(*r);
    r = cropToInk(std::move(r));
    context_->cache.insert(key_, scale, r);
    return r;
}

bool SvgArt::hasRaster(double scale) const {
    return keptBytes(scale) != 0;
}

bool SvgArt::holdsPixels(double scale) const {
    return context_->cache.find(key_, scale) != nullptr;
}

std::size_t SvgArt::keptBytes(double scale) const {
    if (auto hit = context_->cache.find(key_, scale)) return std::max<std::size_t>(1, hit->bytes());
    return context_->ahead.find(key_, scale);
}

std::size_t SvgArt::aheadBytes(double scale) const {
    // Packed, vector art keeps a fraction of its pixels' bytes (see docs/performance.md).
    constexpr std::size_t kPackedPart = 4;
    return ArtSource::aheadBytes(scale) / kPackedPart;
}

std::shared_ptr<const Raster> SvgArt::unpackIntoCache(double scale,
                                                      const PackedRaster& packed) const {
    context_->cache.makeRoom(packed.rasterBytes());
    std::shared_ptr<const Raster> r = packed.unpack(context_->painter.pool());
    context_->cache.insert(key_, scale, r, false);
    return r;
}

void SvgArt::keepAhead(double scale, std::shared_ptr<Raster> raster, PackedRaster packed) const {
    if (raster) packed = PackedRaster::pack(*raster);
    std::size_t rasterBytes = packed.rasterBytes();
    if (!raster && packed.bytes() > context_->ahead.budget())
        raster = packed.unpack(context_->painter.pool());
    if (context_->ahead.put(key_, scale, std::move(packed))) return;
    context_->cache.makeRoom(rasterBytes);
    context_->cache.insert(key_, scale, std::move(raster));
}

std::unique_ptr<RasterJob> SvgArt::rasterAhead(double scale) const {
    if (keptBytes(scale)) return nullptr;
    Rect b = bounds();  // measuring may leave the raster of the display scale
    if (keptBytes(scale) || context_->drawingAhead.count({key_, scale})) return nullptr;
    // Its pixels are packed once drawn: the cache's room is for the rasters frames use.
    auto r = blankRaster(b, scale);
    if (r->width <= 0 || r->height <= 0 || !file_->handle()) {
        context_->cache.insert(key_, scale, cropToInk(std::move(r)));
        return nullptr;
    }
    // Art drawn in strips is drawn here, by the painter's threads: one thread alone would take
    // longer, and a frame that needs it meanwhile would wait for that.
    if (StripPainter::drawsInStrips(*file_, r->width, r->height, inStrips_)) {
        paint(*r);
        keepAhead(scale, cropToInk(std::move(r)), {});
        return nullptr;
    }
    return std::make_unique<AheadJob>(*this, scale, std::move(r));
}

std::shared_ptr<const Raster> SvgArt::rasterPart(double scale, const Rect& visible) const {
    Rect b = bounds();
    if (fitsWhole(b, scale)) return raster(scale);
    // Only what shows, drawn for the one who asks; the cache keeps whole rasters.
    auto r = blankRaster(b.intersected(visible), drawableScale(b, scale), 0, 0, &context_->cache);
    paint(*r);
    return cropToInk(std::move(r));
}

std::shared_ptr<const Raster> SvgArt::rasterAtPhase(double scale, const Rect& visible,
                                                    double phaseX, double phaseY) const {
    Rect b = bounds();
    if ((phaseX == 0 && phaseY == 0) || !fitsWhole(b, scale)) return rasterPart(scale, visible);
    // Drawn for the one who asks, like a part: the cache keeps the rasters on the pixel grid.
    auto r = blankRaster(b, scale, phaseX, phaseY, &context_->cache);
    paint(*r);
    return cropToInk(std::move(r));
}

std::shared_ptr<const Raster> SvgArt::rasterTransformed(const Matrix& device,
                                                        const Rect& area) const {
    RsvgHandle* h = file_->handle();
    auto r = blankRaster(device.apply(bounds()).intersected(area), 1, 0, 0, &context_->cache);
    // Too large for one raster at device size: resampling it is what remains.
    if (!h || r->scale != 1) return nullptr;
    if (r->width <= 0 || r->height <= 0) return r;
    drawOn(r->pixels.data(), r->width, r->height, r->stride, [&](cairo_t* cr) {
        cairo_translate(cr, -r->originX, -r->originY);
        cairo_matrix_t dm{device.a, device.b, device.c, device.d, device.tx, device.ty};
        cairo_transform(cr, &dm);
    });
    return cropToInk(std::move(r));
}

void SvgArt::paint(Raster& r) const {
    if (r.width <= 0 || r.height <= 0) return;
    drawOn(r.pixels.data(), r.width, r.height, r.stride, [&](cairo_t* cr) {
        cairo_scale(cr, r.scale, r.scale);
        cairo_translate(cr, -r.originX, -r.originY);
    });
}

bool SvgArt::hit(Point local) const {
    Rect b = bounds();
    if (!b.contains(local)) return false;
    double scale = context_->hitScale;
    if (fitsWhole(b, scale)) return raster(scale)->alphaAt(local) >= kHitAlpha;
    // Art too large for one raster: the pixel under the point alone.
    Rect around{local.x - 1 / scale, local.y - 1 / scale, 2 / scale, 2 / scale};
    return rasterPart(scale, around)->alphaAt(local) >= kHitAlpha;
}

}  // namespace rt
