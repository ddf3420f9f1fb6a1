#include "WebMixer.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime.h"
#include "backend/sdl/SdlMixer.h"
#include "media/SoundChannel.h"

// The page's side (web/audio.js, Module.maydayAudio).
EM_JS(void, maydayAudioLoad, (int sample, const void* bytes, int size, const char* path),
      { Module.maydayAudio.load(sample, HEAPU8.slice(bytes, bytes + size), UTF8ToString(path)); });
EM_JS(void, maydayAudioPlay,
      (int voice, int sample, const char* name, double startMs, int loops, double gain, double pan),
      { Module.maydayAudio.play(voice, sample, UTF8ToString(name), startMs, loops, gain, pan); });
EM_JS(void, maydayAudioEndless, (int voice), { Module.maydayAudio.endless(voice); });
EM_JS(void, maydayAudioSet, (int voice, double gain, double pan),
      { Module.maydayAudio.set(voice, gain, pan); });
EM_JS(void, maydayAudioStop, (int voice), { Module.maydayAudio.stop(voice); });

namespace rt {

WebMixer::WebMixer(Trace& trace, std::weak_ptr<Scheduler> scheduler)
    : HeadlessMixer(trace, std::move(scheduler)) {}

WebMixer::~WebMixer() {
    for (auto& [channel, voice] : voices_) maydayAudioStop(voice);
}

std::shared_ptr<const SoundSample> WebMixer::load(const std::string& path, std::string& error) {
    // The length (and whether the file is Ogg Vorbis at all) as the headless mixer reads it.
    auto sample = HeadlessMixer::load(path, error);
    if (!sample || samples_.count(path)) return sample;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "cannot read the sound file \"" + path + "\"";
        return nullptr;
    }
    int id = static_cast<int>(samples_.size()) + 1;
    samples_[path] = id;
    maydayAudioLoad(id, bytes.data(), static_cast<int>(bytes.size()), path.c_str());
    return sample;
}

bool WebMixer::start(SoundChannel& channel, double startMs, int loops) {
    if (!HeadlessMixer::start(channel, startMs, loops)) return false;
    auto sample = samples_.find(channel.sample_->path);
    if (sample == samples_.end()) return true;  // not one of ours: timed, unheard
    int voice = nextVoice_++;
    voices_[&channel] = voice;
    // The level and pan follow at once (apply), before the page starts anything.
    maydayAudioPlay(voice, sample->second, channel.name_.c_str(), startMs, loops, 0, 0);
    return true;
}

bool WebMixer::adopt(SoundChannel& fresh, SoundChannel& finished) {
    auto it = voices_.find(&finished);
    if (it == voices_.end() || !HeadlessMixer::start(fresh, 0, 0)) return false;
    // The page's endless loop carries on as the fresh playback.
    voices_[&fresh] = it->second;
    voices_.erase(it);
    return true;
}

void WebMixer::expectRestart(SoundChannel& channel) {
    if (auto it = voices_.find(&channel); it != voices_.end()) maydayAudioEndless(it->second);
}

void WebMixer::completed(SoundChannel& channel, bool) {
    // A voice that nobody took over ends with its playback, an endless one included.
    drop(channel);
}

void WebMixer::halt(SoundChannel& channel) {
    HeadlessMixer::halt(channel);
    drop(channel);
}

void WebMixer::apply(SoundChannel& channel) {
    auto it = voices_.find(&channel);
    if (it == voices_.end()) return;
    const SoundTransform& t = channel.soundTransform();
    maydayAudioSet(it->second, t.volume * globalVolume(), t.pan);
}

void WebMixer::drop(const SoundChannel& channel) {
    auto it = voices_.find(&channel);
    if (it == voices_.end()) return;
    maydayAudioStop(it->second);
    voices_.erase(it);
}

// The page's mixer stands where SDL2_mixer does natively (its Mix_OpenAudio never returns in
// the page).
void installAudio(Runtime& runtime) {
    runtime.setMixer(std::make_shared<WebMixer>(runtime.trace(), runtime.schedulerPtr()));
}

}  // namespace rt
