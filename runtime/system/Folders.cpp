/*
 * Finds the pictures folder, shortens paths for display and writes files without leaving
 * half-written ones under their final names. Both writers hand an open descriptor to the caller's
 * callback, close it themselves, and count a failed close as a failed write. One claims an unused
 * numbered name directly; the other fills a temporary file and renames it over the target. Errors
 * come back as text, not exceptions, from the system calls made here.
 */
#include "system/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// One user-dirs.dirs value: "$HOME/Pictures" or "/abs/path"; empty when it is neither.
std::string expand(std::string value, const std::string& home) {
    // The size test comes first because a lone quote would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
    value = value.substr(1, value.size() - 2);
    if (value == "$HOME") return home;
    // Dropping all six characters of "$HOME/" leaves a relative rest; with a leading slash, the
    // path join would discard `home`.
    if (value.rfind("$HOME/", 0) == 0) return (fs::path(home) / value.substr(6)).string();
    if (!value.empty() && value.front() == '/') return value;
    return "";
}

}  // namespace

// A missing or unreadable file yields no lines, so the default applies. The last matching line
// wins, even when its value expands to nothing, which also leads to the default.
std::string picturesFolder(const std::string& home, const std::string& configHome) {
    std::ifstream in(fs::path(configHome) / "user-dirs.dirs");
    std::string found;
    for (std::string line; std::getline(in, line);) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        auto eq = line.find('=', start);
        if (eq == std::string::npos || line.compare(start, eq - start, "XDG_PICTURES_DIR") != 0)
            continue;
        auto end = line.find_last_not_of(" \t\r");
        // The count runs from after '=' to the last non-blank: with '=' at 16 and the closing
        // quote at 29, 13 characters from 17 on.
        found = expand(line.substr(eq + 1, end - eq), home);
    }
    return found.empty() ? (fs::path(home) / "Pictures").string() : found;
}

std::string picturesFolder() {
    std::string home = homeFolder();
    std::string config = environment("XDG_CONFIG_HOME");
    // The convention ignores a relative XDG_CONFIG_HOME.
    if (config.empty() || config.front() != '/') config = (fs::path(home) / ".config").string();
    return picturesFolder(home, config);
}

std::string shownPath(const std::string& path, const std::string& home) {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // A home of "/" shortens nothing, since otherwise every absolute path would gain a "~".
    if (h.empty() || h == "/" || path.compare(0, h.size(), h) != 0) return path;
    if (path.size() == h.size()) return "~";
    if (path[h.size()] != '/') return path;  // /home/ann is not in /home/an
    return "~" + path.substr(h.size());
}

std::string shownPath(const std::string& path) {
    return shownPath(path, homeFolder());
}

// Tries a real file instead of reading permission bits, so a read-only file system or a full
// disk's refusal shows up too.
std::string unwritableFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return ec ? ec.message() : std::string("not a folder and cannot be made one");
    std::string probe = (fs::path(dir) / ".mayday-XXXXXX").string();
    // mkstemp fills in the X's inside `probe` itself, so the unlink below removes the file
    // actually made.
    int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return "";
}

std::string writeUnused(const std::string& dir, const std::string& prefix, int& next,
                        const FileWriter& write, std::string& why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    next = std::max(next, 1);
    // Bounded so that a folder that refuses names in some odd way cannot spin forever.
    for (int tries = 0; tries < 100000; ++tries, ++next) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%04d.png", prefix.c_str(), next);
        std::string path = (fs::path(dir) / name).string();
        // O_EXCL alone already refuses a symlink of that name; O_NOFOLLOW says so.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number; other errors end the search with their
            // reason.
            if (errno == EEXIST) continue;
            why = std::strerror(errno);
            return "";
        }
        // The number is spent even if the write fails. Starting at 3 with 0003 taken, the file is
        // 0004 and `next` ends at 5.
        ++next;
        bool ok = write(fd);
        // close stands first so that it runs even after a failed write; it can also report a
        // delayed write error.
        ok = close(fd) == 0 && ok;
        if (ok) return path;
        unlink(path.c_str());
        why = "the image could not be written";
        return "";
    }
    why = "no free file name";
    return "";
}

bool writeReplacing(const std::string& path, const FileWriter& write, std::string& why) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (target.filename().empty()) {
        why = "not a file name";
        return false;
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string temp = (folder / ("." + target.filename().string() + "-XXXXXX")).string();
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // mkostemp makes it private; a picture is as readable as any other file made here.
    mode_t mask = umask(0);
    // umask can only be read by setting it, so the old value goes straight back. A mask of 022
    // gives the file mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    bool ok = write(fd);
    ok = close(fd) == 0 && ok;
    if (!ok) {
        why = "the image could not be written";
    } else if (rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    // After a successful rename the temporary name no longer exists, so only failures need the
    // removal.
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace rt
