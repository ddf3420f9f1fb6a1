// What a frame would take from the art's cache, for drawing it there ahead of need.
#include "render/Renderer.h"
#include "render/RendererParts.h"

namespace rt {

double Renderer::cachedScaleOf(const DisplayObject& leaf, const ArtSource& art,
                               const Stage& stage) const {
    if (!valid_) return 0;
    Matrix m = stageMatrix_ * stage.localMatrix().inverted() * leaf.concatenatedMatrix();
    // Turned or scaled art in motion is resampled from the cached raster of its scale step.
    if (!drawable(m) || inPieces(art, m)) return 0;
    double scale = rasterScale(m);
    // Art past the bound on a raster is drawn only where it shows, for the one who asks.
    if (fitScale(art.bounds(), scale) < scale) return 0;
    // At rest off the pixel grid it is drawn for itself, at its phase, not from the cache.
    if (!resampled(m) && restingPhase(m, scale)) return 0;
    return scale;
}

}  // namespace rt
