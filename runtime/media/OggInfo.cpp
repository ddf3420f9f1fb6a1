/*
 * Measures a Vorbis file without decoding its audio, turning each way this can fail into a message
 * for the caller.
 */
#include "media/OggInfo.h"

#include <vorbis/vorbisfile.h>

#include <filesystem>

namespace rt {

std::optional<OggInfo> OggInfo::read(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "sound file \"" + path + "\" does not exist";
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        error = "sound file \"" + path + "\" is empty";
        return std::nullopt;
    }
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "sound file \"" + path + "\" is not OGG Vorbis";
        return std::nullopt;
    }
    OggInfo info;
    const vorbis_info* vi = ov_info(&vf, -1);
    info.rate = vi ? vi->rate : 0;
    info.frames = ov_pcm_total(&vf, -1);
    double seconds = ov_time_total(&vf, -1);
    // The rate is copied out before this call, since vi points into vf and is dead after it.
    ov_clear(&vf);
    // The totals are negative when the stream cannot be seeked, so a failed query ends here, not
    // as a negative length.
    if (seconds < 0 || info.frames < 0 || info.rate <= 0) {
        error = "sound file \"" + path + "\" has no length";
        return std::nullopt;
    }
    info.lengthMs = seconds * 1000.0;
    return info;
}

}  // namespace rt
