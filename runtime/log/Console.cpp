/*
 * Hands each text on three ways: kept raw for text(), escaped and flushed to the file if one is
 * open, then raw to the observer, which is called even after the file has failed.
 */
#include "log/Console.h"

#include <cerrno>
#include <cstring>

#include "log/Trace.h"

namespace rt {

bool Console::open(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::trunc);
    return static_cast<bool>(file_);
}

void Console::write(const std::string& text) {
    text_ = text;
    if (file_.is_open() && writeError_.empty()) {
        errno = 0;
        file_ << escapeText(text, false) << '\n';
        file_.flush();
        if (!file_) writeError_ = errno ? std::strerror(errno) : "write failed";
    }
    if (observer_) observer_(text);
}

}  // namespace rt
