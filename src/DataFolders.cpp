/*
 * Picks the data folder and the configuration file from the path of the executable alone; the
 * folders are not checked for existence here.
 */
#include "DataFolders.h"

#include <system_error>

namespace mayday {

DataFolders defaultDataFolders(const std::filesystem::path& executable,
                               const std::filesystem::path& sourceDir) {
    const std::filesystem::path dir = executable.lexically_normal().parent_path();
    // /usr/games/mayday gives /usr/share/games/mayday. The path is normalised first, so
    // /opt/games/../bin/mayday counts as lying in bin and takes the source tree.
    if (executable.is_absolute() && dir.filename() == "games" && dir.has_parent_path() &&
        dir.parent_path() != dir) {
        const auto data = dir.parent_path() / "share" / "games" / "mayday";
        return {data, data / "mayday.toml"};
    }
    return {sourceDir / "assets", sourceDir / "config" / "mayday.toml"};
}

DataFolders defaultDataFolders() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return defaultDataFolders(ec ? std::filesystem::path() : self, MAYDAY_SOURCE_DIR);
}

}  // namespace mayday
