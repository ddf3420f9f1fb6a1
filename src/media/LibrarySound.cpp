#include "media/LibrarySound.h"

#include <exception>

#include "Runtime.h"
#include "media/Mixer.h"
#include "media/Sound.h"
#include "system/DebugLog.h"

namespace media {

std::function<std::shared_ptr<const rt::Sound>()> librarySound(std::weak_ptr<rt::Runtime> runtime,
                                                               std::weak_ptr<rt::Mixer> mixer,
                                                               std::string name) {
    struct Loaded {
        bool tried = false;
        std::shared_ptr<const rt::Sound> sound;
    };
    auto loaded = std::make_shared<Loaded>();
    return [runtime, mixer, name, loaded]() -> std::shared_ptr<const rt::Sound> {
        if (!loaded->tried) {
            loaded->tried = true;
            auto rt = runtime.lock();
            auto m = mixer.lock();
            if (!rt || !m) return nullptr;
            std::string error;
            try {
                loaded->sound =
                    rt::Sound::load(m, rt->library().soundFile(name).string(), name, &error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!loaded->sound) rt::DebugLog::warn("sound " + name + ": " + error);
        }
        return loaded->sound ? std::make_shared<rt::Sound>(*loaded->sound) : nullptr;
    };
}

}  // namespace media
