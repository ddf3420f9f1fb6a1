#pragma once

#include <functional>
#include <string>

namespace rt {

// Writes the stage as a PNG at the capture size (the window size). The renderer installs
// the drawing; until one is installed a plain background is written, with a warning.
class StageCapture {
  public:
    // Draws the stage as a PNG of w x h pixels into the open file `fd`; false when it cannot
    // be written.
    using Renderer = std::function<bool(int fd, int w, int h)>;

    void setRenderer(Renderer r) { renderer_ = std::move(r); }
    bool hasRenderer() const { return static_cast<bool>(renderer_); }
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Where numbered screenshots go (default: the working directory).
    void setDirectory(std::string dir) { dir_ = std::move(dir); }
    const std::string& directory() const { return dir_; }

    // Writes the file anew, replacing a file or symlink of that name (never writing through
    // the symlink); false when it cannot be written, and then `path` is left as it was.
    bool write(const std::string& path);
    // Writes the PNG into the open file `fd`.
    bool writeTo(int fd);
    // Writes the next numbered screenshot (mayday-0001.png, ...) in the directory, under the
    // first number no file there has yet; returns its path, or empty when it cannot be written.
    std::string writeNext();

  private:
    Renderer renderer_;
    int width_ = 640, height_ = 480;
    std::string dir_;
    int shots_ = 0;
    bool warned_ = false;
};

}  // namespace rt
