/*
 * Gives decoders access to a sound's bytes at any offset, from a shared memory block or from an
 * open file read piece by piece. Neither source keeps a read position: each call names its offset,
 * so readers do not disturb one another.
 */
#include "media/OggData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rt {

namespace {

class MemoryData final : public OggData {
  public:
    explicit MemoryData(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {}
    std::size_t size() const override { return bytes_->size(); }
    std::size_t readAt(std::size_t offset, void* to, std::size_t n) const override {
        // Returning first keeps the subtraction below from wrapping round: of 10 bytes, offset 8
        // with n 5 gives 2, and offset 12 gives 0.
        if (offset >= bytes_->size()) return 0;
        n = std::min(n, bytes_->size() - offset);
        std::memcpy(to, bytes_->data() + offset, n);
        return n;
    }

  private:
    std::shared_ptr<const Bytes> bytes_;
};

class FileData final : public OggData {
  public:
    FileData(int fd, std::size_t size) : fd_(fd), size_(size) {}
    // The object owns fd_, hence no copying: a copy would close the same descriptor twice.
    ~FileData() override { ::close(fd_); }
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;

    std::size_t size() const override { return size_; }
    std::size_t readAt(std::size_t offset, void* to, std::size_t n) const override {
        // Never past the size the file had when it was opened, which the check decoded.
        if (offset >= size_) return 0;
        n = std::min(n, size_ - offset);
        std::size_t got = 0;
        while (got < n) {
            // pread leaves the descriptor's own offset alone, which lets decoders share it. A
            // short read goes on from got and an interrupted one is tried again; end of file or
            // another error returns what came so far.
            ssize_t r = ::pread(fd_, static_cast<char*>(to) + got, n - got,
                                static_cast<off_t>(offset + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        return got;
    }

  private:
    int fd_;
    std::size_t size_;
};

}  // namespace

std::shared_ptr<const OggData> OggData::ofBytes(std::shared_ptr<const Bytes> bytes) {
    if (!bytes) return nullptr;
    return std::make_shared<MemoryData>(std::move(bytes));
}

std::shared_ptr<const OggData> OggData::ofFile(const std::string& path, std::string& error) {
    // Not blocking, so that a pipe is found out instead of waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        error = "sound file \"" + path + "\" " +
                (e == ENOENT || e == ENOTDIR ? std::string("does not exist")
                                             : "cannot be opened: " + std::string(strerror(e)));
        return nullptr;
    }
    struct stat st {};
    // Asked of the open descriptor, not of the path, so that the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "sound file \"" + path + "\" is not a regular file";
        return nullptr;
    }
    return std::make_shared<FileData>(fd, static_cast<std::size_t>(st.st_size));
}

}  // namespace rt
