#pragma once

#include <stdexcept>
#include <string>

namespace mayday {

// A setting that is missing or malformed; the message names the file and the key. main turns
// it into a start-up error (exit status 1).
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The walkthrough link's parts: the page address, the site tag and the game's short name.
struct LinkSettings {
    std::string helplink;
    std::string hostsite;
    std::string gamename;
};

// The game's own settings, read once at start-up from the configuration file.
struct Config {
    LinkSettings links;

    // Throws ConfigError when the file cannot be read or parsed, or a key is missing or has
    // the wrong form.
    static Config load(const std::string& path);
};

}  // namespace mayday
