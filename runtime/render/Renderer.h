#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/Stage.h"
#include "render/StageMapping.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

struct Raster;
class ArtSource;
class TileMap;
class BandPool;
class DisplayObject;
class TextField;

// Composes the display tree into a cairo image surface (ARGB32 or RGB24) of any size. It
// remembers what it drew on its target, so that a later frame redraws only what changed;
// one renderer serves one target.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws what changed since the previous call on this target and returns the device
    // rectangles redrawn (none when nothing changed). The first call, and any call after the
    // target's size or the stage mapping changed, redraws the whole target.
    std::vector<PixelRect> render(Stage& stage, cairo_surface_t* target);
    // Draws the whole stage as on a target of `frameWidth` x `frameHeight` pixels into `band`,
    // an image surface that holds that target's rows from `firstRow` on (its device offset is
    // set so): a capture drawn a band of rows at a time, the pixels those of the whole target.
    // Each call draws its band whole.
    void renderRows(Stage& stage, cairo_surface_t* band, int frameWidth, int frameHeight,
                    int firstRow);
    // Redraws everything on the next call.
    void reset();

    // Colour of the stage area under the display tree (ARGB); the bars around it are black.
    void setBackground(std::uint32_t argb) {
        background_ = argb;
        reset();
    }
    std::uint32_t background() const { return background_; }

    // Number of display objects drawn by the last call (for benchmarks and the overlay).
    int drawnObjects() const { return drawn_; }

    // Off, a frame in which anything changed redraws the whole target, every raster composed
    // whole with nothing skipped for being hidden or empty: the plain drawing that the quicker
    // one must equal (objects in motion are still drawn as in motion).
    void setSkipping(bool on) {
        tiled_ = on;
        reset();
    }

    // Off, the rasters drawn for single objects (at a sub-pixel offset, or under a turn) are let
    // go as soon as each object is drawn: for a renderer that draws one frame only (a capture),
    // so that it does not hold a second copy of what the window's renderer holds.
    void setKeepingRasters(bool on) { keep_ = on; }

    // Draws `sprite` (a drawn cursor) with its origin at the stage point `at` instead of where
    // the game placed it, until cleared: a window shows the cursor at the pointer between
    // display ticks. The object itself is left as the game has it.
    void placeSprite(const std::shared_ptr<const DisplayObject>& sprite, Point at);
    // Back to the game's own placement.
    void clearSprite();

    // For drawing ahead of need: the scale at which a frame of this renderer would take the
    // art of `leaf` whole from the art's cache, were the leaf shown where it lies (its own
    // visibility and its ancestors' aside); 0 when such a frame would draw it otherwise
    // (still, off the pixel grid; in pieces) or before any frame
    // set the stage's mapping. Turned art counts: in motion it is resampled from that raster.
    double cachedScaleOf(const DisplayObject& leaf, const ArtSource& art, const Stage& stage) const;

  private:
    struct Reach;
    struct Record;
    struct Entry;
    struct Frame;
    struct DrawState;

    std::vector<PixelRect> renderOn(Stage& stage, cairo_surface_t* target, int w, int h,
                                    bool whole);
    void collect(const std::shared_ptr<DisplayObject>& node, const Matrix& parent, double alpha,
                 std::uint64_t clipSig, const Rect& clip, Frame& frame);
    std::vector<PixelRect> diff(const Frame& frame, const PixelRect& viewport);
    void draw(cairo_t* cr, const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
              const Rect& clipExtents, bool maskPass, const DrawState& state, double inherited = 1);
    double rasterScale(const Matrix& m) const;
    Matrix placed(const DisplayObject& node, const Matrix& m) const;
    bool resampled(const Matrix& m) const;
    std::shared_ptr<const Raster> exactOf(const DisplayObject& node, const ArtSource& art,
                                          const Matrix& m);
    bool coversOpaquely(const Entry& e, const Rect& extents);
    std::shared_ptr<const Raster> rasterOf(const DisplayObject& node, const ArtSource& art,
                                           double scale, const Matrix& m);
    // Whether the part of the art on the stage is too large for one raster at its scale: it is
    // then drawn in pieces of the stage, each a raster of its own, not as one raster of less
    // detail stretched.
    bool inPieces(const ArtSource& art, const Matrix& m) const;
    // Whether turned or freely scaled art is at rest, to be drawn under its exact matrix.
    bool exactAtRest(const DisplayObject& node, const Matrix& m) const;
    // With `exact`, each piece is drawn under the device matrix itself (turned or scaled art at
    // rest), else from a raster of the piece resampled.
    void paintPieces(cairo_t* cr, const ArtSource& art, const Matrix& m, double alpha, int filter,
                     const DrawState& state, bool exact) const;
    void drawLeaf(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha, bool maskPass,
                  const DrawState& state);
    void drawArt(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha, bool maskPass,
                 const DrawState& state);
    const TileMap& tilesOf(const std::shared_ptr<const Raster>& r);
    void findCovered(const Frame& frame, const PixelRect& box);
    // Drops the rasters this renderer holds for `object` (the cache may still keep them).
    void letGoOf(const DisplayObject* object);
    // Whether a raster of `art` at `scale` for `object` would have to be drawn now.
    bool drawsAnew(const DisplayObject& object, const ArtSource& art, double scale) const;
    // Lets go of the rasters of the entries below `above` that lie wholly within `area` (device
    // pixels) or under blocks opaque art above already takes.
    void letGoUnder(const Frame& frame, std::size_t above, const PixelRect& area);
    void findReach(Reach& out, const Raster& r, const TileMap& map, const Matrix& place) const;
    void paintTiles(cairo_t* cr, DisplayObject& node, const std::shared_ptr<const Raster>& r,
                    const Matrix& m, double alpha, int filter, const DrawState& state);
    bool prepare(const std::shared_ptr<DisplayObject>& node, const Matrix& parent,
                 const Rect& extents, int& leaves, double inherited = 1);
    // The band threads, made on first use (none for a capture, or on a single thread).
    BandPool* bandPool();
    bool drawBands(Stage& stage, cairo_surface_t* target, const std::vector<PixelRect>& dirty,
                   const PixelRect& viewport, const DrawState& state);

    Matrix stageMatrix_;
    double stageScale_ = 1;
    int width_ = -1, height_ = -1;
    ScaleMode mode_ = ScaleMode::ShowAll;
    Quality quality_ = Quality::High;
    double stageW_ = 0, stageH_ = 0;
    Rect viewport_;        // the stage area on the target, in device pixels
    PixelRect frameArea_;  // the pixels of the target redrawn by the current call
    std::uint64_t lastChange_ = 0;
    bool valid_ = false;
    std::uint32_t background_ = 0xffffffff;
    int drawn_ = 0;
    std::unordered_map<const DisplayObject*, Record> records_;
    std::unique_ptr<Frame> frame_;  // the entries of the current call, kept for their room
    bool settling_ = false;         // something is in motion, to be drawn exactly when it rests
    std::uint64_t tick_ = 0;        // the stage's display tick at the last call
    std::uint64_t frameNo_ = 0;
    const DisplayObject* cover_ = nullptr;
    // The blocks of each raster drawn lately (rasters outlive frames; full redraws keep these).
    std::unordered_map<const Raster*,
                       std::pair<std::weak_ptr<const Raster>, std::shared_ptr<const TileMap>>>
        tiles_;
    // Per block of the target (TileMap::kSide pixels a side), the drawing order of the topmost
    // object whose opaque pixels fill it this frame (-1: none); what lies below is not drawn.
    std::vector<int> covered_;
    int coverColumns_ = 0, coverRows_ = 0;
    // Per entry of the frame being drawn: wholly under opaque art above, so not drawn.
    std::vector<std::uint8_t> hidden_;
    // Whether the tiles of a raster are drawn one by one (off: every raster drawn whole).
    bool tiled_ = true;
    bool keep_ = true;
    std::weak_ptr<const DisplayObject> sprite_;
    const DisplayObject* spriteNode_ = nullptr;  // sprite_ during a call (compared, not used)
    Point spriteAt_;
    bool spriteMoved_ = false;  // a placement to show on the next call
    // Large redraws are drawn in bands of rows on these threads (made on the first one).
    std::unique_ptr<BandPool> pool_;
    // While bands are drawn: every raster and block map was found beforehand, and nothing
    // the bands share is written.
    bool frozen_ = false;
};

}  // namespace rt
