/*
 * Reads a named library sound on demand and hands out copies of it. load() throws when the read
 * fails, while operator() catches that error and turns it into a failed run or a warning. Either
 * way the attempt is spent, and later calls give null.
 */
#include "media/LibrarySound.h"

#include <exception>

#include "Runtime.h"
#include "art/ArtError.h"
#include "art/Library.h"
#include "log/DebugLog.h"
#include "media/Mixer.h"
#include "media/Sound.h"

namespace media {

struct LibrarySound::State {
    std::weak_ptr<rt::Runtime> runtime;
    std::weak_ptr<rt::Mixer> mixer;
    std::string name;
    bool read = false;
    std::shared_ptr<const rt::Sound> sound;
};

LibrarySound::LibrarySound(std::weak_ptr<rt::Runtime> runtime, std::weak_ptr<rt::Mixer> mixer,
                           std::string name)
    : state_(std::make_shared<State>()) {
    state_->runtime = std::move(runtime);
    state_->mixer = std::move(mixer);
    state_->name = std::move(name);
}

void LibrarySound::load() const {
    State& s = *state_;
    if (s.read) return;
    auto rt = s.runtime.lock();
    auto m = s.mixer.lock();
    if (!rt || !m) return;
    // Set before the file is touched, so a failed read is not retried; the early return above
    // leaves it false, and a later call tries again.
    s.read = true;
    std::string path = rt->library().soundFile(s.name).string();
    std::string error;
    s.sound = rt::Sound::load(m, path, s.name, &error);
    if (!s.sound) throw rt::ArtError(error);
}

std::shared_ptr<const rt::Sound> LibrarySound::operator()() const {
    State& s = *state_;
    if (!s.read) {
        try {
            load();
        } catch (const rt::ArtError& e) {
            auto rt = s.runtime.lock();
            // A name the library does not list as a sound, or a runtime already gone, only gets a
            // warning.
            if (rt && rt->library().kindOf(s.name) == rt::SymbolKind::Sound)
                rt->app().fail(e.what());
            else
                rt::DebugLog::warn("sound " + s.name + ": " + e.what());
        }
    }
    return s.sound ? std::make_shared<rt::Sound>(*s.sound) : nullptr;
}

double LibrarySound::length() const {
    return state_->sound ? state_->sound->length() : 0;
}

}  // namespace media
