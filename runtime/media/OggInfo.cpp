#include "media/OggInfo.h"

#include <vorbis/vorbisfile.h>

#include <filesystem>

namespace rt {

std::optional<double> oggLengthMs(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "sound file \"" + path + "\" does not exist";
        return std::nullopt;
    }
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "sound file \"" + path + "\" is not OGG Vorbis";
        return std::nullopt;
    }
    double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (seconds < 0) {
        error = "sound file \"" + path + "\" has no length";
        return std::nullopt;
    }
    return seconds * 1000.0;
}

}  // namespace rt
