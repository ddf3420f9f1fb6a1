#pragma once

#include <memory>
#include <string>

#include "art/RasterCache.h"
#include "art/SvgFile.h"
#include "display/ArtSource.h"

namespace rt {

// A whole picture file at its own size, its top left corner at (0, 0): an SVG document drawn
// into its viewBox, or a PNG image (one pixel per unit).
class PictureArt : public ArtSource {
  public:
    PictureArt(std::shared_ptr<const SvgFile> svg, std::shared_ptr<ArtContext> context);
    PictureArt(std::string label, std::string png, double width, double height,
               std::shared_ptr<ArtContext> context);

    Rect bounds() const override { return {0, 0, width_, height_}; }
    std::shared_ptr<const Raster> raster(double scale) const override;
    std::shared_ptr<const Raster> rasterPart(double scale, const Rect& visible) const override;
    bool hit(Point local) const override { return bounds().contains(local); }

  private:
    void paint(Raster& r) const;

    std::shared_ptr<const SvgFile> svg_;
    std::string label_;
    std::string png_;  // the file's bytes
    double width_, height_;
    std::shared_ptr<ArtContext> context_;
    std::uint64_t key_;
};

// The size a PNG file declares, or false when it is not a PNG.
bool pngSize(const std::string& bytes, double& width, double& height);

}  // namespace rt
