// The raster painting: the rasters of each object found, kept and painted block by block.
#include "render/Renderer.h"
#include "render/RendererParts.h"

namespace rt {

namespace {

// Whether the raster holds every pixel of `need` (local units).
bool covers(const Raster& r, const Rect& need) {
    if (need.empty()) return true;
    double eps = 1e-9 * std::max(1.0, std::abs(need.x) + std::abs(need.y) + need.width);
    Rect a = r.area();
    return a.x <= need.x + eps && a.y <= need.y + eps && a.right() >= need.right() - eps &&
           a.bottom() >= need.bottom() - eps;
}

cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

}  // namespace

void paintRaster(cairo_t* cr, const Raster& r, const Matrix& m, double alpha, cairo_filter_t filter,
                 bool replace) {
    if (r.width <= 0 || r.height <= 0 || r.pixels.empty()) return;
    // cairo only reads a source surface; the pixels stay owned by the raster.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(r.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, r.width, r.height, r.stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    Matrix place = rasterPlacement(r, m);
    bool snapped = snapToPixels(place);
    if (snapped) filter = CAIRO_FILTER_NEAREST;
    cairo_save(cr);
    cairo_matrix_t cm = toCairo(place);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    if (replace) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Transformed art samples its edge pixels padded (pixman's quicker bilinear path); the
    // filled rectangle still bounds it.
    if (!snapped) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    if (alpha < 1) {
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void Renderer::paintTiles(cairo_t* cr, DisplayObject& node, const std::shared_ptr<const Raster>& r,
                          const Matrix& m, double alpha, int filter, const DrawState& state) {
    constexpr int T = TileMap::kSide;
    auto f = static_cast<cairo_filter_t>(filter);
    auto rec = records_.find(&node);
    if (!tiled_ || rec == records_.end() || r->width <= 0) {
        paintRaster(cr, *r, m, alpha, f, &node == cover_);
        return;
    }
    int order = static_cast<int>(rec->second.order);
    const TileMap& map = tilesOf(r);
    Matrix place = rasterPlacement(*r, m);
    bool snapped = snapToPixels(place);
    PixelRect target{0, 0, width_, height_};
    PixelRect area = clipped(pixelBounds(state.extents), target);
    Rect device =
        place.apply(Rect{0, 0, static_cast<double>(r->width), static_cast<double>(r->height)});
    PixelRect reach = pixelBounds(device);
    reach = clipped({reach.x - 1, reach.y - 1, reach.width + 2, reach.height + 2}, area);
    if (reach.empty()) return;
    int c0 = reach.x / T, r0 = reach.y / T;
    int c1 = (reach.x + reach.width + T - 1) / T, r1 = (reach.y + reach.height + T - 1) / T;
    auto hidden = [&](int row, int c) {
        return covered_[static_cast<std::size_t>(row * coverColumns_ + c)] > order;
    };
    if (snapped) {
        int ox = static_cast<int>(place.tx), oy = static_cast<int>(place.ty);
        // What each block of the target takes of the raster, found once for both passes.
        int columns = c1 - c0;
        std::vector<TileMap::Kind> kinds(static_cast<std::size_t>((r1 - r0) * columns));
        for (int row = r0; row < r1; ++row)
            for (int c = c0; c < c1; ++c)
                kinds[static_cast<std::size_t>((row - r0) * columns + (c - c0))] =
                    hidden(row, c)
                        ? TileMap::Empty
                        : map.over(c * T - ox, row * T - oy, (c + 1) * T - ox, (row + 1) * T - oy);
        auto kind = [&](int row, int c) {
            return kinds[static_cast<std::size_t>((row - r0) * columns + (c - c0))];
        };
        bool replace = &node == cover_;
        // Opaque blocks are copied; the others composed over what is below, only where the
        // raster has ink (composed, the rest would change nothing; copied, it must be written).
        for (bool opaquePass : {true, false}) {
            cairo_save(cr);
            cairo_new_path(cr);
            for (int row = r0; row < r1; ++row)
                if (opaquePass || replace)
                    addRuns(cr, row, c0, c1, reach, [&](int c) {
                        TileMap::Kind k = kind(row, c);
                        return opaquePass ? k == TileMap::Opaque : k == TileMap::Mixed;
                    });
                else
                    addInk(cr, row, c0, c1, reach, ox, oy, map,
                           [&](int c) { return kind(row, c) == TileMap::Mixed; });
            double x1, y1, x2, y2;
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            if (x2 > x1 && y2 > y1) {
                cairo_clip(cr);
                paintRaster(cr, *r, m, alpha, f, replace || (opaquePass && alpha >= 1));
            } else {
                cairo_new_path(cr);
            }
            cairo_restore(cr);
        }
        return;
    }
    // Transformed: the blocks of the target that the raster's inked blocks reach, found once a
    // frame over the whole redraw (each band takes its rows of it).
    Reach* found = &rec->second.reach;
    Reach own;
    if (found->frame != frameNo_ || found->raster != r.get() || !sameMatrix(found->place, place)) {
        // Bands find it made beforehand; were one missing, it is made apart, writing nothing
        // that the bands share.
        if (frozen_) found = &own;
        findReach(*found, *r, map, place);
    }
    const PixelRect& blocks = found->blocks;
    auto needs = [&](int row, int c) {
        if (row < blocks.y || c < blocks.x || row >= blocks.y + blocks.height ||
            c >= blocks.x + blocks.width)
            return false;
        return found->need[static_cast<std::size_t>((row - blocks.y) * blocks.width +
                                                    (c - blocks.x))] != 0;
    };
    cairo_save(cr);
    cairo_new_path(cr);
    for (int row = r0; row < r1; ++row)
        addRuns(cr, row, c0, c1, reach, [&](int c) { return needs(row, c) && !hidden(row, c); });
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 > x1 && y2 > y1) {
        cairo_clip(cr);
        paintRaster(cr, *r, m, alpha, f, false);
    } else {
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

std::shared_ptr<const Raster> Renderer::rasterOf(const DisplayObject& node, const ArtSource& art,
                                                 double scale, const Matrix& m) {
    if (frozen_) {
        // Found beforehand for every object the bands draw.
        auto it = records_.find(&node);
        return it == records_.end() ? nullptr : it->second.raster;
    }
    // What of the art can show: the stage area, with a margin for filtering, in local units.
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    Rect visible = m.inverted().apply(area).intersected(art.bounds());
    auto it = records_.find(&node);
    if (it == records_.end()) return art.rasterPart(scale, visible);
    Record& r = it->second;
    // Unscaled, unrotated art at rest is drawn on the device's pixel grid where it lies.
    double px = 0, py = 0;
    if (!r.moving) restingPhase(m, scale, &px, &py);
    if (r.art != &art || r.rasterScale != scale || r.phaseX != px || r.phaseY != py || !r.raster ||
        !covers(*r.raster, visible)) {
        r.raster =
            px || py ? art.rasterAtPhase(scale, visible, px, py) : art.rasterPart(scale, visible);
        r.art = &art;
        r.rasterScale = scale;
        r.phaseX = px;
        r.phaseY = py;
    }
    return r.raster;
}

std::shared_ptr<const Raster> Renderer::exactOf(const DisplayObject& node, const ArtSource& art,
                                                const Matrix& m) {
    if (!resampled(m)) return nullptr;
    auto it = records_.find(&node);
    // In motion it is resampled from the cached raster; at rest drawn crisp.
    if (it == records_.end() || it->second.moving) return nullptr;
    Record& r = it->second;
    if (r.exact && r.exactArt == &art && sameMatrix(r.exactMatrix, m)) return r.exact;
    if (frozen_) return nullptr;  // found beforehand: there is none
    Rect area{viewport_.x - 2, viewport_.y - 2, viewport_.width + 4, viewport_.height + 4};
    r.exact = art.rasterTransformed(m, area);
    r.exactArt = &art;
    r.exactMatrix = m;
    // The raster it was resampled from is not needed while it rests (the cache may keep it).
    if (r.exact) r.raster.reset();
    return r.exact;
}

void Renderer::paintPieces(cairo_t* cr, const ArtSource& art, const Matrix& m, double alpha,
                           int filter, const DrawState& state, bool exact) const {
    constexpr int kPiece = 2048;  // device pixels a side: well within the bound on a raster
    double scale = rasterScale(m);
    Rect shown = m.apply(art.bounds()).intersected(viewport_).intersected(state.extents);
    PixelRect all = pixelBounds(shown);
    Matrix back = m.inverted();
    for (int y = all.y; y < all.y + all.height; y += kPiece)
        for (int x = all.x; x < all.x + all.width; x += kPiece) {
            Rect piece{static_cast<double>(x), static_cast<double>(y),
                       static_cast<double>(std::min(kPiece, all.x + all.width - x)),
                       static_cast<double>(std::min(kPiece, all.y + all.height - y))};
            // A margin for filtering at the piece's edges; each piece paints its own pixels.
            Rect around{piece.x - 2, piece.y - 2, piece.width + 4, piece.height + 4};
            Matrix at = Matrix{};
            std::shared_ptr<const Raster> r = exact ? art.rasterTransformed(m, around) : nullptr;
            if (!r) {
                at = m;
                r = art.rasterPart(scale, back.apply(around).intersected(art.bounds()));
            }
            if (!r || r->width <= 0) continue;
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, piece.x, piece.y, piece.width, piece.height);
            cairo_clip(cr);
            paintRaster(cr, *r, at, alpha, static_cast<cairo_filter_t>(filter));
            cairo_restore(cr);
        }
}

}  // namespace rt
