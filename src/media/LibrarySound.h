#pragma once

#include <memory>
#include <string>

namespace rt {
class Mixer;
class Runtime;
class Sound;
}  // namespace rt

namespace media {

// Makes new instances of a library sound, played through `mixer`; the file is read once and
// shared by every instance (and every copy of this). A sound file the game cannot use (empty,
// not OGG Vorbis, not decodable) is an error: `load` throws it at start-up, and a first
// instance that meets it ends the run with the message, as a broken art file found while
// preloading does. A library without the sound is reported once on standard error and plays
// as silence (null).
class LibrarySound {
  public:
    LibrarySound(std::weak_ptr<rt::Runtime> runtime, std::weak_ptr<rt::Mixer> mixer,
                 std::string name);

    // Reads the file now unless it was read; throws rt::ArtError naming the file.
    void load() const;
    // A new instance, or null.
    std::shared_ptr<const rt::Sound> operator()() const;
    // The sound's length in milliseconds once it was read; 0 before, or when it has none.
    double length() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace media
