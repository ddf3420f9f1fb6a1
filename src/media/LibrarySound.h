#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Mixer;
class Runtime;
class Sound;
}  // namespace rt

namespace media {

// Makes new instances of a library sound, played through `mixer`. The file is read on the
// first call and shared by every instance. A sound that cannot be read is reported once on
// standard error, naming the file, and plays as silence (null).
std::function<std::shared_ptr<const rt::Sound>()> librarySound(std::weak_ptr<rt::Runtime> runtime,
                                                               std::weak_ptr<rt::Mixer> mixer,
                                                               std::string name);

}  // namespace media
