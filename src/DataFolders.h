#pragma once

#include <filesystem>
#include <string>

namespace mayday {

// Where the game's data and settings are when no flag names them.
struct DataFolders {
    std::filesystem::path assets;  // the art, music and demo folder (--assets)
    std::filesystem::path config;  // the configuration file (--config)
};

// An installed game (PREFIX/games/mayday) reads PREFIX/share/games/mayday; any other binary,
// such as one in a build folder, reads the source tree it was built from. Decided by where
// the executable is, never by the working directory.
DataFolders defaultDataFolders(const std::filesystem::path& executable,
                               const std::filesystem::path& sourceDir);

// The same for this process, by /proc/self/exe (the source tree when that cannot be read).
DataFolders defaultDataFolders();

}  // namespace mayday
