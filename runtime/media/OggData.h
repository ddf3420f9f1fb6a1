#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The bytes of an OGG Vorbis file as its decoders read them: held in memory, or read from the
// open file as they are wanted, so that a long file is never held whole. Each reader keeps its
// own position: any number of decoders share one.
class OggData {
  public:
    using Bytes = std::vector<unsigned char>;

    virtual ~OggData() = default;
    virtual std::size_t size() const = 0;
    // Copies up to `n` bytes from `offset` into `to`; returns how many: fewer at the end, 0
    // past it or when the file cannot be read there.
    virtual std::size_t readAt(std::size_t offset, void* to, std::size_t n) const = 0;

    static std::shared_ptr<const OggData> ofBytes(std::shared_ptr<const Bytes> bytes);
    // The regular file at `path`, kept open (a file removed or replaced later is still the
    // one read). Null, with a message naming the file, when it is missing or not a regular
    // file (a device or a pipe would never end or never answer) or cannot be opened.
    static std::shared_ptr<const OggData> ofFile(const std::string& path, std::string& error);
};

}  // namespace rt
