/*
 * Encodes cairo pixels as PNG into an open file descriptor, either a whole surface through cairo's
 * writer or rows in bands through libpng. PngRows writes the header when constructed, takes rows
 * in order from write() and closes the image in finish(). libpng reports errors by longjmp, so
 * each method that calls its encoder sets its own jump point first, and State::ok keeps a failure
 * for all later calls.
 */
#include "render/PngStream.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace rt {

namespace {

cairo_status_t writeAll(void* closure, const unsigned char* data, unsigned int length) {
    int fd = *static_cast<int*>(closure);
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        // A signal interrupted the call before anything was written, so it is simply repeated; a
        // short write goes round the loop for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// libpng's errors end the file: back to the call that was writing, through its jump buffer.
void onError(png_structp png, png_const_charp) {
    // libpng requires that an error handler does not return, so control leaves by the jump.
    longjmp(png_jmpbuf(png), 1);
}
void onWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    int* fd = static_cast<int*>(png_get_io_ptr(png));
    while (length > 0) {
        ssize_t n = ::write(*fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        // png_error does not return, so n is positive below.
        if (n <= 0) png_error(png, "write error");
        data += n;
        length -= static_cast<png_size_t>(n);
    }
}
void flushNothing(png_structp) {}

// cairo's RGB24 words (native order, the top byte unused) to the bytes R, G, B and a filler
// that the encoder drops.
void wordsToBytes(png_structp, png_row_infop row, png_bytep data) {
    for (png_uint_32 i = 0; i < row->rowbytes; i += 4) {
        std::uint32_t p;
        // Copied out because a row pointer need not be aligned for a 32-bit read. The word
        // 0x00336699 becomes the bytes 33, 66, 99, 00.
        std::memcpy(&p, data + i, 4);
        data[i + 0] = static_cast<png_byte>(p >> 16);
        data[i + 1] = static_cast<png_byte>(p >> 8);
        data[i + 2] = static_cast<png_byte>(p);
        data[i + 3] = 0;
    }
}

}  // namespace

bool writePngTo(cairo_surface_t* surface, int fd) {
    return cairo_surface_write_to_png_stream(surface, &writeAll, &fd) == CAIRO_STATUS_SUCCESS;
}

struct PngRows::State {
    int fd;
    int width, height;
    int written = 0;
    bool ok = true;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

PngRows::PngRows(int fd, int width, int height) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.fd = fd;
    s.width = width;
    s.height = height;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info || width <= 0 || height <= 0) {
        s.ok = false;
        return;
    }
    // Set before setjmp and not changed after it, so its value is still defined when an error
    // jumps back.
    State* st = s_.get();
    if (setjmp(png_jmpbuf(st->png))) {
        st->ok = false;
        return;
    }
    png_set_write_fn(st->png, &st->fd, writeBytes, flushNothing);
    png_set_IHDR(st->png, st->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.gray = 0xff;
    white.red = white.green = white.blue = 0xff;
    png_set_bKGD(st->png, st->info, &white);
    // The header goes out before the transforms are set, so it describes plain 8-bit RGB although
    // the rows come in with four bytes a pixel.
    png_write_info(st->png, st->info);
    // libpng runs the user transform before it strips the filler, so the filler is the fourth byte
    // that wordsToBytes leaves.
    png_set_write_user_transform_fn(st->png, wordsToBytes);
    png_set_filler(st->png, 0, PNG_FILLER_AFTER);
}

PngRows::~PngRows() {
    if (s_->png) png_destroy_write_struct(&s_->png, s_->info ? &s_->info : nullptr);
}

bool PngRows::write(const unsigned char* data, int rows, int stride) {
    State* st = s_.get();
    if (!st->ok) return false;
    // More rows than the header announced are refused, and the refusal sticks like an encoder
    // error.
    if (rows < 0 || st->written + rows > st->height) return st->ok = false;
    // The jump point is set again in each call: one left by a method that has returned must not be
    // jumped to.
    if (setjmp(png_jmpbuf(st->png))) return st->ok = false;
    // libpng transforms a copy of each row; the caller's pixels stay as they are.
    for (int y = 0; y < rows; ++y)
        png_write_row(st->png, data + static_cast<std::ptrdiff_t>(y) * stride);
    st->written += rows;
    return true;
}

bool PngRows::finish() {
    State* st = s_.get();
    // An image with rows missing cannot be ended; with height 300 and 256 rows written this fails.
    if (!st->ok || st->written != st->height) return st->ok = false;
    if (setjmp(png_jmpbuf(st->png))) return st->ok = false;
    png_write_end(st->png, st->info);
    return true;
}

}  // namespace rt
