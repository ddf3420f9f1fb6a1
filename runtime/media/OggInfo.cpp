/*
 * Loads a sound file and decodes it once from end to end before it is handed out, turning each way
 * this can fail into a message that names the file.
 */
#include "media/OggInfo.h"

#include "media/OggDecoder.h"

namespace rt {

std::optional<OggInfo> OggInfo::read(const std::string& path, std::string& error) {
    auto data = OggData::ofFile(path, error);
    if (!data) return std::nullopt;
    if (data->size() == 0) {
        error = "sound file \"" + path + "\" is empty";
        return std::nullopt;
    }
    auto decoder = OggDecoder::open(data);
    if (!decoder) {
        error = "sound file \"" + path + "\" is not OGG Vorbis";
        return std::nullopt;
    }
    std::string fault;
    if (!decoder->verify(fault)) {
        error = "sound file \"" + path + "\" is damaged: it " + fault;
        return std::nullopt;
    }
    OggInfo info;
    info.frames = decoder->frames();
    info.rate = decoder->rate();
    // Multiplied as double, so a long file cannot overflow: 66150 frames at 44100 give 1500 ms.
    info.lengthMs = static_cast<double>(info.frames) * 1000.0 / static_cast<double>(info.rate);
    info.data = std::move(data);
    return info;
}

}  // namespace rt
