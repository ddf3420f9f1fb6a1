#pragma once

namespace rt {

// Loudness (0 silent .. 1 full) and balance (-1 left .. 1 right) of a playing sound.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
    bool operator==(const SoundTransform&) const = default;
};

}  // namespace rt
