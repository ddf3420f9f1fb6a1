#include "backend/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "Runtime.h"
#include "media/HeadlessMixer.h"
#include "media/OggInfo.h"
#include "system/DebugLog.h"

namespace rt {

namespace {

constexpr int kFirstVoices = 32;
constexpr int kMaxVoices = 256;

// The open audio device; closed when the mixer and every loaded chunk are gone.
struct AudioDevice {
    ~AudioDevice() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

struct SdlSample : SoundSample {
    std::shared_ptr<AudioDevice> device;
    Mix_Chunk* chunk = nullptr;
    // Whether the game restarted this sound from its completion last time.
    mutable std::atomic<bool> restarts{false};
    ~SdlSample() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Standard error goes to /dev/null while this lives.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// SDL_mixer's finish callback carries no context: it reaches the one open mixer through
// this, which the mixer clears (after unhooking the callback) before it goes.
std::mutex activeMutex;
SdlMixer* activeMixer = nullptr;

}  // namespace

SdlMixer::SdlMixer(Trace& trace) : Mixer(trace) {}

std::shared_ptr<SdlMixer> SdlMixer::open(Trace& trace, std::string& error) {
    {
        std::lock_guard lock(activeMutex);
        if (activeMixer) {
            error = "the audio device is already open";
            return nullptr;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        error = std::string("no OGG Vorbis decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int opened;
    {
        // Sound libraries print their own diagnostics while they probe for a device; the
        // reason that matters comes back from SDL and is reported once by the caller.
        QuietStderr quiet;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (opened != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::make_shared<AudioDevice>();
    Mix_AllocateChannels(kFirstVoices);
    auto m = std::make_shared<SdlMixer>(trace);
    m->device_ = std::static_pointer_cast<void>(device);
    m->voices_.resize(kFirstVoices);
    {
        std::lock_guard lock(activeMutex);
        activeMixer = m.get();
    }
    Mix_ChannelFinished(&SdlMixer::channelFinished);
    return m;
}

SdlMixer::~SdlMixer() {
    if (!device_) return;
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    std::lock_guard lock(activeMutex);
    if (activeMixer == this) activeMixer = nullptr;
}

std::shared_ptr<const SoundSample> SdlMixer::load(const std::string& path, std::string& error) {
    auto info = OggInfo::read(path, error);
    if (!info) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = "sound file \"" + path + "\" cannot be decoded: " + Mix_GetError();
        return nullptr;
    }
    auto s = std::make_shared<SdlSample>();
    s->device = std::static_pointer_cast<AudioDevice>(device_);
    s->chunk = chunk;
    s->path = path;
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &format, &channels);
    Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // The sound ends where the file's last frame does: a decoder that hands back more (whole
    // blocks) would add silence to the end of every playback, heard as a gap in a loop.
    double frames = std::round(static_cast<double>(info->frames) * freq / info->rate);
    if (frameBytes > 0 && frames * frameBytes < chunk->alen)
        chunk->alen = static_cast<Uint32>(frames) * frameBytes;
    s->lengthMs = info->lengthMs;
    return s;
}

void SdlMixer::channelFinished(int voice) {
    std::lock_guard lock(activeMutex);
    if (activeMixer) activeMixer->finished(voice);
}

// On the audio thread (or inside our own halt on the game thread).
void SdlMixer::finished(int voice) {
    void* restart = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
        VoiceState& v = voices_[static_cast<std::size_t>(voice)];
        if (v.halting) return;
        if (v.token == 0) {
            v.continued = false;  // a continuation nobody adopted ran out
            return;
        }
        reports_.push_back({voice, v.token});
        v.token = 0;
        if (v.speculate && v.chunk) {
            v.continued = true;
            v.startedAt = SDL_GetTicks64();
            restart = v.chunk;
        }
    }
    // Restarting right here, inside the mixer, is what makes the loop gapless.
    if (restart && Mix_PlayChannel(voice, static_cast<Mix_Chunk*>(restart), 0) < 0) {
        std::lock_guard lock(mutex_);
        voices_[static_cast<std::size_t>(voice)].continued = false;
    }
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

int SdlMixer::freeVoice() {
    for (int round = 0; round < 2; ++round) {
        int n;
        {
            std::lock_guard lock(mutex_);
            n = static_cast<int>(voices_.size());
        }
        for (int i = 0; i < n; ++i) {
            {
                std::lock_guard lock(mutex_);
                const VoiceState& v = voices_[static_cast<std::size_t>(i)];
                if (v.token || v.continued || v.halting) continue;
            }
            if (!Mix_Playing(i)) return i;
        }
        if (n >= kMaxVoices) return -1;
        Mix_AllocateChannels(n * 2);
        std::lock_guard lock(mutex_);
        voices_.resize(static_cast<std::size_t>(n) * 2);
    }
    return -1;
}

bool SdlMixer::start(SoundChannel& channel, double startMs, int loops) {
    auto* sample = static_cast<const SdlSample*>(channel.sample_.get());
    Mix_Chunk* chunk = sample->chunk;
    if (chunk->alen == 0) {
        // Nothing to mix (and nothing for the audio thread to restart): it ends right away,
        // reported on the next pump like any other end.
        std::uint64_t token = ++nextToken_;
        channel.voice_.token = token;
        byToken_[token] = std::static_pointer_cast<SoundChannel>(channel.shared_from_this());
        std::lock_guard lock(mutex_);
        reports_.push_back({-1, token});
        return true;
    }
    if (startMs > 0) {
        int freq = 44100, channels = 2;
        Uint16 format = AUDIO_S16SYS;
        Mix_QuerySpec(&freq, &format, &channels);
        Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        Uint32 offset = static_cast<Uint32>(std::floor(startMs / 1000.0 * freq)) * frameBytes;
        if (offset >= chunk->alen) return false;
        Mix_Chunk* part = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (!part) return false;
        // The part borrows the sample's data: keep the sample alive with it.
        auto keep = channel.sample_;
        channel.voice_.chunk = std::shared_ptr<void>(
            part, [keep](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
        chunk = part;
    }
    int v = freeVoice();
    if (v < 0) return false;
    std::uint64_t token = ++nextToken_;
    Uint64 now = SDL_GetTicks64();
    {
        std::lock_guard lock(mutex_);
        VoiceState& s = voices_[static_cast<std::size_t>(v)];
        s = VoiceState{};
        s.token = token;
        s.speculate = sample->restarts.load() && startMs == 0 && loops == 0;
        s.chunk = chunk;
        s.startedAt = now;
    }
    channel.voice_.index = v;
    channel.voice_.token = token;
    channel.voice_.startedAt = static_cast<double>(now);
    channel.voice_.startMs = startMs;
    channel.voice_.loops = loops;
    byToken_[token] = std::static_pointer_cast<SoundChannel>(channel.shared_from_this());
    apply(channel);
    if (Mix_PlayChannel(v, chunk, loops) < 0) {
        std::lock_guard lock(mutex_);
        voices_[static_cast<std::size_t>(v)] = VoiceState{};
        byToken_.erase(token);
        return false;
    }
    return true;
}

bool SdlMixer::adopt(SoundChannel& fresh, SoundChannel& finished) {
    int v = finished.voice_.index;
    if (v < 0) return false;
    std::uint64_t token = ++nextToken_;
    std::uint64_t startedAt;
    {
        std::lock_guard lock(mutex_);
        VoiceState& s = voices_[static_cast<std::size_t>(v)];
        if (!s.continued) return false;
        s.continued = false;
        s.token = token;
        startedAt = s.startedAt;
    }
    fresh.voice_.index = v;
    fresh.voice_.token = token;
    fresh.voice_.startedAt = static_cast<double>(startedAt);
    byToken_[token] = std::static_pointer_cast<SoundChannel>(fresh.shared_from_this());
    return true;
}

void SdlMixer::expectRestart(SoundChannel& channel) {
    int v = channel.voice_.index;
    // Only a whole playback of the sound is what a restart from its beginning continues.
    if (v < 0 || channel.voice_.startMs != 0 || channel.voice_.loops != 0) return;
    std::lock_guard lock(mutex_);
    VoiceState& s = voices_[static_cast<std::size_t>(v)];
    if (s.token == channel.voice_.token) s.speculate = true;
}

void SdlMixer::haltVoice(int voice) {
    {
        std::lock_guard lock(mutex_);
        voices_[static_cast<std::size_t>(voice)].halting = true;
    }
    // Never under our lock: halting takes the audio lock, which the audio thread holds
    // while it waits for ours.
    Mix_HaltChannel(voice);
    std::lock_guard lock(mutex_);
    VoiceState& s = voices_[static_cast<std::size_t>(voice)];
    s.halting = false;
    s.continued = false;
    s.token = 0;
}

void SdlMixer::halt(SoundChannel& channel) {
    int v = channel.voice_.index;
    byToken_.erase(channel.voice_.token);
    if (v < 0) return;
    bool stopIt;
    {
        std::lock_guard lock(mutex_);
        const VoiceState& s = voices_[static_cast<std::size_t>(v)];
        // Still ours, or the continuation started when ours ended.
        stopIt = s.token == channel.voice_.token || (s.token == 0 && s.continued);
    }
    if (stopIt) haltVoice(v);
}

void SdlMixer::restarting(const SoundSample& sample) {
    static_cast<const SdlSample&>(sample).restarts = true;
}

void SdlMixer::completed(SoundChannel& channel, bool restarted) {
    static_cast<const SdlSample*>(channel.sample_.get())->restarts = restarted;
    int v = channel.voice_.index;
    if (v < 0) return;
    bool orphan;
    {
        std::lock_guard lock(mutex_);
        orphan = voices_[static_cast<std::size_t>(v)].continued;
    }
    if (orphan) haltVoice(v);
}

void SdlMixer::pump() {
    std::deque<Report> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(reports_);
    }
    for (const Report& r : batch) {
        auto it = byToken_.find(r.token);
        if (it == byToken_.end()) continue;  // stopped meanwhile
        auto channel = it->second.lock();
        byToken_.erase(it);
        if (channel) complete(*channel);
    }
}

void SdlMixer::apply(SoundChannel& channel) {
    int v = channel.voice_.index;
    if (v < 0) return;
    const SoundTransform& t = channel.soundTransform();
    double volume = std::clamp(t.volume, 0.0, 1.0) * globalVolume();
    Mix_Volume(v, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    double pan = std::clamp(t.pan, -1.0, 1.0);
    auto left = static_cast<Uint8>(std::lround(255 * (pan <= 0 ? 1 : 1 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan >= 0 ? 1 : 1 + pan)));
    Mix_SetPanning(v, left, right);
}

double SdlMixer::position(const SoundChannel& channel) const {
    const auto& v = channel.voice_;
    double once = channel.sample_->lengthMs - v.startMs;
    double elapsed = static_cast<double>(SDL_GetTicks64()) - v.startedAt;
    if (once <= 0) return v.startMs;
    return v.startMs + std::fmod(std::max(0.0, elapsed), once);
}

std::shared_ptr<Mixer> openAudio(Trace& trace, std::weak_ptr<Scheduler> scheduler) {
    std::string error;
    if (auto m = SdlMixer::open(trace, error)) return m;
    rt::DebugLog::warn("sound unavailable (" + error + "); playing silently");
    return std::make_shared<HeadlessMixer>(trace, std::move(scheduler));
}

void installAudio(Runtime& runtime) {
    runtime.setMixer(openAudio(runtime.trace(), runtime.schedulerPtr()));
}

}  // namespace rt
