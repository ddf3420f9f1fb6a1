// The occlusion: which blocks of the target opaque art covers, so that what lies below is
// not drawn.
#include <functional>

#include "display/Picture.h"
#include "display/Shape.h"
#include "render/Renderer.h"
#include "render/RendererParts.h"
#include "thread/BandPool.h"

namespace rt {

namespace {

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

const ArtSource* artOf(const DisplayObject* o) {
    if (auto* shape = dynamic_cast<const Shape*>(o)) return shape->art().get();
    if (auto* pic = dynamic_cast<const Picture*>(o))
        return pic->data() ? pic->data()->art().get() : nullptr;
    return nullptr;
}

// The pixels that art of device bounds `b` can touch: its raster rounds out to whole pixels.
PixelRect reachOf(const PixelRect& b) {
    return {b.x - 2, b.y - 2, b.width + 4, b.height + 4};
}

}  // namespace

bool Renderer::coversOpaquely(const Entry& e, const Rect& extents) {
    if (e.alpha != 1 || e.clipSig != 0 || resampled(e.matrix)) return false;
    const ArtSource* art = artOf(e.object);
    if (!art || inPieces(*art, e.matrix)) return false;
    auto r = rasterOf(*e.object, *art, rasterScale(e.matrix), e.matrix);
    if (!r || r->width <= 0) return false;
    Matrix place = rasterPlacement(*r, e.matrix);
    if (!snapToPixels(place)) return false;
    Rect covered{place.tx, place.ty, static_cast<double>(r->width), static_cast<double>(r->height)};
    if (covered.intersected(extents) != extents) return false;
    return tilesOf(r).opaque();
}

const TileMap& Renderer::tilesOf(const std::shared_ptr<const Raster>& r) {
    // Measured once per raster (full redraws forget the records, not this).
    auto it = tiles_.find(r.get());
    // Bands find every map measured beforehand.
    if (frozen_ || (it != tiles_.end() && it->second.first.lock() == r)) return *it->second.second;
    if (tiles_.size() > 256)
        std::erase_if(tiles_, [](const auto& kv) { return kv.second.first.expired(); });
    // Large rasters are measured on the band threads too (never from a band: bands are frozen).
    TileMap::Runner run;
    if (static_cast<long>(r->width) * r->height >= TileMap::kSharedPixels)
        if (BandPool* pool = bandPool())
            run = [pool](int count, const std::function<void(int)>& job) { pool->run(count, job); };
    auto map = std::make_shared<const TileMap>(*r, run);
    tiles_[r.get()] = {r, map};
    return *map;
}

void Renderer::findCovered(const Frame& frame, const PixelRect& box) {
    constexpr int T = TileMap::kSide;
    coverColumns_ = (width_ + T - 1) / T;
    coverRows_ = (height_ + T - 1) / T;
    covered_.assign(static_cast<std::size_t>(coverColumns_ * coverRows_), -1);
    hidden_.assign(frame.entries.size(), 0);
    if (!tiled_) return;
    int c0 = std::max(0, box.x / T), r0 = std::max(0, box.y / T);
    int c1 = std::min(coverColumns_, (box.x + box.width + T - 1) / T);
    int r1 = std::min(coverRows_, (box.y + box.height + T - 1) / T);
    PixelRect inBox = clipped(box, {0, 0, width_, height_});
    // From the top down: a block is taken by the first opaque art found over it.
    for (std::size_t i = frame.entries.size(); i-- > 0;) {
        const Entry& e = frame.entries[i];
        // Art whose every block here is taken by opaque art above is not drawn, nor rasterised;
        // hidden on the whole stage, its rasters are let go (the margin holds its raster's
        // rounding out to whole pixels).
        PixelRect reach = reachOf(e.bounds);
        PixelRect here = clipped(reach, inBox);
        if (!here.empty()) {
            bool all = true;
            for (int row = here.y / T; all && row <= (here.y + here.height - 1) / T; ++row)
                for (int c = here.x / T; c <= (here.x + here.width - 1) / T; ++c)
                    if (covered_[static_cast<std::size_t>(row * coverColumns_ + c)] < 0) {
                        all = false;
                        break;
                    }
            if (all) {
                hidden_[i] = 1;
                if (here == clipped(reach, {0, 0, width_, height_})) letGoOf(e.object);
                continue;
            }
        }
        // Resampled art lands off the pixel grid: it covers no block whole.
        if (e.alpha != 1 || e.clipSig != 0 || !touches(e.bounds, box) || resampled(e.matrix))
            continue;
        // Not keeping rasters, art at a sub-pixel offset would need its own raster held until
        // it is drawn: it is drawn whole instead (the same pixels, composed).
        if (!keep_ && restingPhase(e.matrix, rasterScale(e.matrix))) continue;
        const ArtSource* art = artOf(e.object);
        if (!art || inPieces(*art, e.matrix)) continue;
        // New opaque art over old (the next set of a scene drawn over the last) would otherwise
        // be drawn while the old art's rasters are still held, and both sets take their memory
        // at once. What lies wholly under it is let go first, so that the cache can give it
        // back as the new pixels are drawn; art that turns out to show is found again in the
        // cache (or drawn again, the same pixels).
        if (drawsAnew(*e.object, *art, rasterScale(e.matrix)))
            letGoUnder(frame, i, reachOf(e.bounds));
        auto r = rasterOf(*e.object, *art, rasterScale(e.matrix), e.matrix);
        if (!r || r->width <= 0) continue;
        Matrix place = rasterPlacement(*r, e.matrix);
        if (!snapToPixels(place)) continue;
        const TileMap& map = tilesOf(r);
        if (map.opaqueColumn1() == 0) continue;  // no opaque block: it covers nothing
        int ox = static_cast<int>(place.tx), oy = static_cast<int>(place.ty);
        // Only the blocks of the target that touch the raster's opaque blocks can be taken.
        int px0 = ox + map.opaqueColumn0() * T,
            px1 = ox + std::min(map.opaqueColumn1() * T, r->width);
        int py0 = oy + map.opaqueRow0() * T, py1 = oy + std::min(map.opaqueRow1() * T, r->height);
        int ec0 = std::max(c0, floorDiv(px0, T)), ec1 = std::min(c1, floorDiv(px1 - 1, T) + 1);
        int er0 = std::max(r0, floorDiv(py0, T)), er1 = std::min(r1, floorDiv(py1 - 1, T) + 1);
        for (int row = er0; row < er1; ++row)
            for (int c = ec0; c < ec1; ++c) {
                int& taken = covered_[static_cast<std::size_t>(row * coverColumns_ + c)];
                if (taken >= 0) continue;
                int x1 = std::min((c + 1) * T, width_), y1 = std::min((row + 1) * T, height_);
                if (map.over(c * T - ox, row * T - oy, x1 - ox, y1 - oy) == TileMap::Opaque)
                    taken = static_cast<int>(i);
            }
    }
}

void Renderer::letGoOf(const DisplayObject* object) {
    if (auto it = records_.find(object); it != records_.end()) {
        it->second.art = nullptr;
        it->second.raster.reset();
        it->second.exactArt = nullptr;
        it->second.exact.reset();
    }
}

bool Renderer::drawsAnew(const DisplayObject& object, const ArtSource& art, double scale) const {
    auto it = records_.find(&object);
    if (it != records_.end() && it->second.raster && it->second.art == &art &&
        it->second.rasterScale == scale)
        return false;
    return !art.holdsPixels(scale);  // drawn or unpacked: new pixels either way
}

void Renderer::letGoUnder(const Frame& frame, std::size_t above, const PixelRect& area) {
    constexpr int T = TileMap::kSide;
    PixelRect target{0, 0, width_, height_};
    PixelRect inArea = clipped(area, target);
    for (std::size_t j = 0; j < above; ++j) {
        const Entry& e = frame.entries[j];
        PixelRect reach = clipped(reachOf(e.bounds), target);
        if (reach.empty()) continue;
        // Every block of it either taken already by opaque art above, or under the new art.
        bool under = true;
        for (int row = reach.y / T; under && row <= (reach.y + reach.height - 1) / T; ++row)
            for (int c = reach.x / T; c <= (reach.x + reach.width - 1) / T; ++c) {
                PixelRect block = clipped({c * T, row * T, T, T}, reach);
                bool inside = clipped(block, inArea) == block;
                if (!inside && covered_[static_cast<std::size_t>(row * coverColumns_ + c)] < 0) {
                    under = false;
                    break;
                }
            }
        if (under) letGoOf(e.object);
    }
}

void Renderer::findReach(Reach& out, const Raster& r, const TileMap& map,
                         const Matrix& place) const {
    constexpr int T = TileMap::kSide;
    out.frame = frameNo_;
    out.raster = &r;
    out.place = place;
    out.blocks = {};
    Rect device =
        place.apply(Rect{0, 0, static_cast<double>(r.width), static_cast<double>(r.height)});
    PixelRect reach = pixelBounds(device);
    reach = clipped({reach.x - 1, reach.y - 1, reach.width + 2, reach.height + 2}, frameArea_);
    if (reach.empty()) {
        out.need.clear();
        return;
    }
    int c0 = reach.x / T, r0 = reach.y / T;
    int c1 = (reach.x + reach.width + T - 1) / T, r1 = (reach.y + reach.height + T - 1) / T;
    int columns = c1 - c0, rows = r1 - r0;
    out.blocks = {c0, r0, columns, rows};
    out.need.assign(static_cast<std::size_t>(columns * rows), 0);
    for (int tr = 0; tr < map.rows(); ++tr)
        for (int tc = 0; tc < map.columns(); ++tc) {
            if (map.at(tc, tr) == TileMap::Empty) continue;
            Rect block{static_cast<double>(tc * T), static_cast<double>(tr * T), T, T};
            PixelRect b = pixelBounds(place.apply(block));
            b = clipped({b.x - 1, b.y - 1, b.width + 2, b.height + 2}, reach);
            if (b.empty()) continue;
            for (int row = b.y / T; row <= (b.y + b.height - 1) / T; ++row)
                for (int c = b.x / T; c <= (b.x + b.width - 1) / T; ++c)
                    out.need[static_cast<std::size_t>((row - r0) * columns + (c - c0))] = 1;
        }
}

}  // namespace rt
