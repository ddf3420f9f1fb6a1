// The configuration file through the game's reader.
#include <exception>
#include <string>

#include "FuzzTargets.h"
#include "base/Config.h"
#include "log/DebugLog.h"

namespace fuzz {

void config(std::string_view input) {
    // Runs once per process, on the first input; later inputs overwrite the same file.
    static const auto file = [] {
        auto d = scratch() / "config";
        std::filesystem::create_directories(d);
        return (d / "mayday.toml").string();
    }();
    writeFile(file, input);
    rt::DebugLog::Capture quiet;
    try {
        mayday::Config::load(file);
    } catch (const mayday::ConfigError& e) {
        // The place is the full path given to load, so a message with only the bare file name
        // fails.
        requirePlace(e.what(), file);
    } catch (const std::exception& e) {
        fail(std::string("not a configuration error: ") + e.what());
    }
}

}  // namespace fuzz
