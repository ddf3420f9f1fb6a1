#pragma once

#include <cairo.h>

#include <memory>

namespace rt {

// Writes `surface` as a PNG through the open file `fd` (cairo's stream writer, so the file
// written is the one the caller opened, whatever its name means by now). False when cairo
// or the file refused any of it.
bool writePngTo(cairo_surface_t* surface, int fd);

// Writes a PNG of RGB24 rows through the open file `fd` a band of rows at a time, so that a
// capture needs no whole frame of pixels. The bytes are those writePngTo writes for the same
// pixels (the same encoder, the same settings).
class PngRows {
  public:
    PngRows(int fd, int width, int height);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // The next `rows` rows, `stride` bytes apart (cairo's RGB24 words); false once anything
    // failed, and from then on.
    bool write(const unsigned char* data, int rows, int stride);
    // Ends the file once every row was written; false when any of it failed.
    bool finish();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace rt
