#pragma once

#include <functional>
#include <string>

namespace rt {

// The user's pictures folder after the XDG user-dirs convention: XDG_PICTURES_DIR in
// CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path), else HOME/Pictures. The folder
// may not exist yet.
std::string picturesFolder(const std::string& home, const std::string& configHome);
// The same for this process: HOME (or the password entry) and XDG_CONFIG_HOME (or
// HOME/.config).
std::string picturesFolder();

// A path as the player reads it: one in the home folder starts with "~".
std::string shownPath(const std::string& path, const std::string& home);
// The same with this process's home folder.
std::string shownPath(const std::string& path);

// Creates `dir` when missing and checks that files can be made in it: empty when they can,
// otherwise why not.
std::string unwritableFolder(const std::string& dir);

// Writes a file's bytes to the open descriptor it is given; false when they cannot be written.
using FileWriter = std::function<bool(int fd)>;

// Writes through `write` to the first PREFIX-NNNN.png in `dir` (created when missing), counting
// from `next`, that does not exist yet. The name is taken with an exclusive create that follows
// no symlink, and the file is written through the descriptor that took it, so no earlier file,
// of this run or another, is ever replaced or written into. `next` moves past the number used.
// Returns the path, or empty with the reason in `why`.
std::string writeUnused(const std::string& dir, const std::string& prefix, int& next,
                        const FileWriter& write, std::string& why);

// Writes `path` anew: through `write` into a fresh file of its own in the same folder, which
// then takes the name. A file or symlink of that name is replaced by it (a symlink itself,
// never what it points to); when the writing fails the name is left as it was.
bool writeReplacing(const std::string& path, const FileWriter& write, std::string& why);

}  // namespace rt
