#include "backend/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

#include "Runtime.h"
#include "log/DebugLog.h"
#include "media/HeadlessMixer.h"
#include "media/OggInfo.h"

namespace rt {

namespace {

constexpr int kFirstVoices = 32;
constexpr int kMaxVoices = 256;
constexpr int kMaxStreams = 16;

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
    Mix_Chunk* chunk = nullptr;  // the decoded sound; null when it is streamed
    // A streamed sound's file, kept open and read as it is mixed (a file removed or replaced
    // later is still the one played), and the rate of its frames.
    std::shared_ptr<const OggData> file;
    long rate = 0;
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
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    m->spec_ = {freq, channels};
    m->streams16_ = format == AUDIO_S16SYS && freq > 0 && channels > 0;
    if (m->streams16_) Mix_HookMusic(&SdlMixer::mixStreams, m.get());
    return m;
}

SdlMixer::~SdlMixer() {
    if (!device_) return;
    // Once unhooked (under the audio lock) no pass mixes the streams any more.
    if (streams16_) Mix_HookMusic(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    std::lock_guard lock(activeMutex);
    if (activeMixer == this) activeMixer = nullptr;
}

std::shared_ptr<const SoundSample> SdlMixer::load(const std::string& path, std::string& error) {
    // Decoded once here: whatever plays it later plays a file that decodes cleanly.
    auto info = OggInfo::read(path, error);
    if (!info) return nullptr;
    if (streams16_ && info->frames > 0 && info->lengthMs > streamLongerThanMs_) {
        // A stream is mixed as it is decoded, unconverted; a file of another rate or other
        // channels than the device's is decoded whole below and converted by SDL_mixer.
        auto probe = OggDecoder::open(info->data);
        if (probe && probe->rate() == spec_.rate && probe->channels() == spec_.channels) {
            auto s = std::make_shared<SdlSample>();
            s->device = std::static_pointer_cast<AudioDevice>(device_);
            s->file = info->data;
            s->rate = probe->rate();
            s->path = path;
            s->lengthMs = info->lengthMs;
            return s;
        }
    }
    // SDL_mixer decodes the file that was checked (read through the descriptor it was checked
    // through), not whatever is under its name by now.
    if (info->data->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "sound file \"" + path + "\" is too long to be decoded whole";
        return nullptr;
    }
    OggData::Bytes bytes(info->data->size());
    if (info->data->readAt(0, bytes.data(), bytes.size()) != bytes.size()) {
        error = "sound file \"" + path + "\" cannot be read";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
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
    if (sample->file) return startStream(channel, startMs, loops);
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
    bind(channel, v, false, token, now, startMs, loops);
    apply(channel);
    if (Mix_PlayChannel(v, chunk, loops) < 0) {
        std::lock_guard lock(mutex_);
        voices_[static_cast<std::size_t>(v)] = VoiceState{};
        byToken_.erase(token);
        return false;
    }
    return true;
}

bool SdlMixer::startStream(SoundChannel& channel, double startMs, int loops) {
    auto* sample = static_cast<const SdlSample*>(channel.sample_.get());
    auto frame = static_cast<std::int64_t>(std::floor(startMs / 1000.0 * sample->rate));
    // Opened here, not on the audio thread: reading the headers and seeking take a while.
    auto stream = SdlStream::open(sample->file, spec_, frame, loops);
    if (!stream) return false;
    std::uint64_t token = ++nextToken_;
    Uint64 now = SDL_GetTicks64();
    SdlStream::Gains gains = gainsOf(channel);
    int v = -1;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < streams_.size() && v < 0; ++i)
            if (!streams_[i].stream) v = static_cast<int>(i);
        if (v < 0 && streams_.size() < kMaxStreams) {
            v = static_cast<int>(streams_.size());
            streams_.emplace_back();
        }
        if (v < 0) return false;
        StreamState& s = streams_[static_cast<std::size_t>(v)];
        s = StreamState{};
        s.token = token;
        s.speculate = sample->restarts.load() && startMs == 0 && loops == 0;
        s.gains = gains;
        s.startedAt = now;
        s.stream = std::move(stream);
    }
    bind(channel, v, true, token, now, startMs, loops);
    return true;
}

void SdlMixer::bind(SoundChannel& channel, int voice, bool streamed, std::uint64_t token,
                    std::uint64_t startedAt, double startMs, int loops) {
    channel.voice_.index = voice;
    channel.voice_.streamed = streamed;
    channel.voice_.token = token;
    channel.voice_.startedAt = static_cast<double>(startedAt);
    channel.voice_.startMs = startMs;
    channel.voice_.loops = loops;
    byToken_[token] = std::static_pointer_cast<SoundChannel>(channel.shared_from_this());
}

bool SdlMixer::adopt(SoundChannel& fresh, SoundChannel& finished) {
    int v = finished.voice_.index;
    if (v < 0) return false;
    std::uint64_t token = ++nextToken_;
    std::uint64_t startedAt;
    {
        std::lock_guard lock(mutex_);
        Playback& s = playbackOf(finished.voice_);
        if (!s.continued) return false;
        s.continued = false;
        s.token = token;
        startedAt = s.startedAt;
    }
    fresh.voice_.index = v;
    fresh.voice_.streamed = finished.voice_.streamed;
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
    Playback& s = playbackOf(channel.voice_);
    if (s.token == channel.voice_.token) s.speculate = true;
}

SdlMixer::Playback& SdlMixer::playbackOf(const SoundChannel::Voice& voice) {
    auto v = static_cast<std::size_t>(voice.index);
    if (voice.streamed) return streams_[v];
    return voices_[v];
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
    if (channel.voice_.streamed) {
        std::unique_ptr<SdlStream> gone;
        {
            std::lock_guard lock(mutex_);
            StreamState& s = streams_[static_cast<std::size_t>(v)];
            // Still ours, or the continuation started when ours ended.
            if (s.token == channel.voice_.token || (s.token == 0 && s.continued)) {
                gone = std::move(s.stream);
                s = StreamState{};
            }
        }
        return;  // the stream goes here, outside the lock the audio thread waits for
    }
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
    if (channel.voice_.streamed) {
        std::unique_ptr<SdlStream> gone;
        std::lock_guard lock(mutex_);
        StreamState& s = streams_[static_cast<std::size_t>(v)];
        if (s.token == 0 && s.continued) {
            gone = std::move(s.stream);
            s = StreamState{};
        }
        return;
    }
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

namespace {

// A channel's level as SDL_mixer takes it (0 .. MIX_MAX_VOLUME) and its pan as the level of
// each side (0 .. 255).
struct Levels {
    int volume;
    Uint8 left;
    Uint8 right;
};

Levels levelsOf(const SoundTransform& t, double global) {
    double volume = std::clamp(t.volume, 0.0, 1.0) * global;
    double pan = std::clamp(t.pan, -1.0, 1.0);
    return {static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)),
            static_cast<Uint8>(std::lround(255 * (pan <= 0 ? 1 : 1 - pan))),
            static_cast<Uint8>(std::lround(255 * (pan >= 0 ? 1 : 1 + pan)))};
}

}  // namespace

// The same levels as a channel's, so that a streamed sound sounds as it would decoded whole.
SdlStream::Gains SdlMixer::gainsOf(const SoundChannel& channel) const {
    Levels l = levelsOf(channel.soundTransform(), globalVolume());
    float volume = static_cast<float>(l.volume) / MIX_MAX_VOLUME;
    return {volume * static_cast<float>(l.left) / 255, volume * static_cast<float>(l.right) / 255,
            volume};
}

void SdlMixer::apply(SoundChannel& channel) {
    int v = channel.voice_.index;
    if (v < 0) return;
    if (channel.voice_.streamed) {
        SdlStream::Gains gains = gainsOf(channel);
        std::lock_guard lock(mutex_);
        StreamState& s = streams_[static_cast<std::size_t>(v)];
        if (s.token == channel.voice_.token) s.gains = gains;
        return;
    }
    Levels l = levelsOf(channel.soundTransform(), globalVolume());
    Mix_Volume(v, l.volume);
    Mix_SetPanning(v, l.left, l.right);
}

int SdlMixer::streaming() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(streams_.begin(), streams_.end(),
                      [](const StreamState& s) { return s.stream != nullptr; }));
}

void SdlMixer::mixStreams(void* self, std::uint8_t* out, int bytes) {
    auto* m = static_cast<SdlMixer*>(self);
    m->mix(reinterpret_cast<std::int16_t*>(out), bytes / (2 * m->spec_.channels));
}

// On the audio thread, first in each pass: adds every stream to the (silent) buffer.
void SdlMixer::mix(std::int16_t* out, int frames) {
    bool ended = false;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t v = 0; v < streams_.size(); ++v) {
            StreamState& s = streams_[v];
            int at = 0;
            while (s.stream && at < frames) {
                at += s.stream->mixInto(out + static_cast<std::ptrdiff_t>(at) * spec_.channels,
                                        frames - at, s.gains);
                if (at == frames) break;
                // The playback ended here, at this very frame.
                if (s.token) {
                    reports_.push_back({static_cast<int>(v), s.token});
                    ended = true;
                    s.token = 0;
                    // Its restart goes on from the next frame, in this same pass.
                    if (s.speculate && s.stream->restart()) {
                        s.continued = true;
                        s.startedAt = SDL_GetTicks64();
                        continue;
                    }
                }
                s = StreamState{};  // out of sound, or a continuation nobody took ran out
            }
        }
    }
    if (!ended) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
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
