#pragma once

#include <memory>

namespace rt {

struct Raster;
class PictureData;
class Stage;

// Renders the whole stage as an image of `width` x `height` pixels and writes it as PNG into
// the open file `fd`, drawn and encoded `bandRows` rows at a time (the file is the same for
// any number of rows).
bool writePng(Stage& stage, int width, int height, int fd, int bandRows = 128);
// Renders the whole stage into a new image (premultiplied ARGB32, scale = pixels per unit).
std::shared_ptr<Raster> captureStage(Stage& stage, int width, int height);
// The same as picture data of the stage's size, for showing or sharing the capture.
std::shared_ptr<PictureData> captureStagePicture(Stage& stage, int width, int height);

}  // namespace rt
