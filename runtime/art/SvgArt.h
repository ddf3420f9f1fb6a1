#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/RasterCache.h"
#include "art/SvgFile.h"
#include "display/ArtSource.h"

namespace rt {

// One run of unnamed elements of an SVG file, drawn in the space of the named node that owns
// it. Bounds and pixels come from librsvg on first use; pixels are cached per scale.
class SvgArt : public ArtSource {
  public:
    // How far librsvg's ink rectangles can be trusted as the bounds: exactly, as an area that
    // holds the drawing, or not at all.
    enum class Ink { Exact, Loose, Unknown };

    // `ids` are the run's elements (or wrappers around them) in drawing order; `docToLocal`
    // maps document coordinates into the owning node's. Unless the ink is exact, the bounds
    // are measured from the drawn pixels. A `layered` piece has an element (or an ancestor)
    // that librsvg draws through a scratch surface the size of the whole document: opacity,
    // a filter, mask or clip path, blending. It is drawn whole on one thread, as each strip
    // would draw the layer and hold such a surface again. Only a piece whose strips draw the
    // same pixels as it drawn whole is drawn `inStrips`.
    SvgArt(std::shared_ptr<const SvgFile> file, std::vector<std::string> ids, Matrix docToLocal,
           Ink ink, bool layered, bool inStrips, std::shared_ptr<ArtContext> context);

    Rect bounds() const override;
    std::shared_ptr<const Raster> raster(double scale) const override;
    std::shared_ptr<const Raster> rasterPart(double scale, const Rect& visible) const override;
    std::shared_ptr<const Raster> rasterAtPhase(double scale, const Rect& visible, double phaseX,
                                                double phaseY) const override;
    std::shared_ptr<const Raster> rasterTransformed(const Matrix& device,
                                                    const Rect& area) const override;
    bool hit(Point local) const override;
    // The job draws with a parse of the file that belongs to the thread it runs on; the art
    // must outlive it (whoever runs it holds the art).
    // Drawn ahead, the raster is kept packed until shown (see ArtContext::ahead).
    std::unique_ptr<RasterJob> rasterAhead(double scale) const override;
    bool hasRaster(double scale) const override;
    bool holdsPixels(double scale) const override;
    std::size_t keptBytes(double scale) const override;
    std::size_t aheadBytes(double scale) const override;
    ~SvgArt() override;
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    const std::vector<std::string>& ids() const { return ids_; }
    bool layered() const { return layered_; }
    // Whether its bounds are found by drawing it over the whole document. Such pieces of one
    // file that display objects show are measured together, two at a time: a thread beside
    // the library's draws with a parse of its own (see SvgFile::sideHandle).
    bool measuredByDrawing() const { return ink_ == Ink::Unknown && !inStrips_; }
    // Roughly how much there is to draw (see svg::weightOf): of pieces measured together, the
    // heaviest are drawn first, so that the last to finish is a light one.
    void setWeight(std::size_t weight) { weight_ = weight; }
    // Which of the ids are drawn each clipped to the area that holds its ink (as a loose ink
    // rectangle, see Ink): those that librsvg draws through a scratch layer of the document's
    // size, whose ink librsvg measures. Such a layer is then composed back over the pixels of
    // its own ink, not over the whole raster; what lies outside is left as it was either way.
    void clipEach(std::vector<bool> clipped) { clipped_ = std::move(clipped); }

  private:
    class AheadJob;

    // Keeps a raster drawn ahead packed until it is shown, or in the cache when it is too
    // large for the store.
    void keepAhead(double scale, std::shared_ptr<Raster> raster, PackedRaster packed) const;
    // The raster drawn ahead and packed, unpacked into the cache (not counted as drawn).
    std::shared_ptr<const Raster> unpackIntoCache(double scale, const PackedRaster& packed) const;

    // Draws the piece's elements on `cr`, whose matrix places the piece's own units; what
    // librsvg refuses is added to `problems`.
    void draw(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const;
    // The same, `cr` placing document units: as they are, or (a layered piece under a turned
    // or mirrored matrix, which librsvg cannot draw) drawn upright and then turned.
    void drawLayers(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const;
    void drawUpright(RsvgHandle* h, cairo_t* cr, std::vector<std::string>& problems) const;
    // Draws the piece on `width` x `height` pixels, `place` setting the device matrix (large
    // pieces in strips on the painter's threads), and says what librsvg refused.
    void drawOn(unsigned char* data, int width, int height, int stride,
                const std::function<void(cairo_t*)>& place) const;
    void clipToViewBox(cairo_t* cr) const;
    void paint(Raster& r) const;
    // With `boxIfNoInk`, an element's geometry box counts as well as its ink (librsvg gives
    // an image none), and the rectangle is widened by librsvg's tolerance.
    Rect inkBounds(RsvgHandle* h, bool boxIfNoInk = false) const;
    // What librsvg takes beside the raster while it draws the piece at `scale`: a layered
    // piece's scratch surface of the whole document at that scale; nothing for the others.
    std::size_t scratchBytes(double scale) const;
    Rect drawnBounds(Rect within) const;
    // Finds the areas of the ids drawn clipped, once, on the library's thread before any
    // drawing (threads that draw the piece then only read them).
    void findClips() const;

    // What drawing a region to measure it finds: the bounds, the pixels when they are kept as
    // the raster of the display scale, and what librsvg refused.
    struct Measured {
        Rect found;
        std::shared_ptr<Raster> kept;
        std::vector<std::string> problems;
    };
    // Draws `region` at the display scale: with `own`, whole on the calling thread (any
    // thread: it touches nothing shared), else by the painter.
    Measured measure(Rect region, RsvgHandle* own) const;
    // Keeps the raster and says the problems, on the library's thread; gives the bounds.
    Rect install(Measured&& m) const;
    // The bounds of `region` measured together with the file's other pieces shown now that
    // are measured the same way; none when there are none or no second parse is ready.
    std::optional<Rect> measureTogether(Rect region) const;

    std::shared_ptr<const SvgFile> file_;
    std::vector<std::string> ids_;  // "#id" as librsvg takes them
    Matrix docToLocal_;
    Ink ink_;
    bool layered_;
    bool inStrips_;
    std::shared_ptr<ArtContext> context_;
    std::uint64_t key_;
    mutable std::optional<Rect> bounds_;
    // Per id: whether it is drawn clipped to its ink (see clipEach), and that ink's area in
    // document units once found (empty: drawn unclipped).
    std::vector<bool> clipped_;
    mutable std::vector<Rect> clips_;
    mutable bool clipsFound_ = false;
    std::size_t weight_ = 0;
};

// Whether librsvg draws layers (opacity, filters, masks) under the device matrix `m` as it
// is: only upright, unmirrored ones.
bool drawsLayersAsIs(const Matrix& m);

// Pixels of the given local bounds at a scale (lowered to fit the bound on a raster's size),
// aligned to whole pixels, all transparent.
// With a phase, pixel edges lie at phase / scale off the whole multiples of 1 / scale. With a
// cache, it makes room for the pixels first.
// With `scratch`, room is made for that many bytes more, which the drawing takes for a while.
std::shared_ptr<Raster> blankRaster(Rect bounds, double scale, double phaseX = 0, double phaseY = 0,
                                    RasterCache* room = nullptr, std::size_t scratch = 0);
// Whether art of these bounds fits whole in a raster of this scale.
bool fitsWhole(const Rect& bounds, double scale);
// The scale, at most `scale`, at which the whole art of `bounds` stays within the device
// coordinates cairo can draw with (it keeps 24 bits for whole pixels).
double drawableScale(const Rect& bounds, double scale);

}  // namespace rt
