// The browser build has no audio device of its own yet: sounds play on the silent mixer the
// runtime starts with, so the game runs the same, unheard.
#include "backend/sdl/SdlMixer.h"

namespace rt {

void installAudio(Runtime&) {}

}  // namespace rt
