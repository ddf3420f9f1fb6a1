#pragma once

#include <memory>
#include <string>

#include "media/Sound.h"

namespace media {

// Plays one sound at a time and loops it by starting it again whenever a playback completes.
// Volume, pan and mute are kept across playbacks; values set while nothing plays take effect
// with the next playback. Muting lowers the level to 0 and leaves the music running.
class MusicPlayer : public std::enable_shared_from_this<MusicPlayer> {
  public:
    static std::shared_ptr<MusicPlayer> create();

    void playMusic(std::shared_ptr<const rt::Sound> sound);
    void stopMusic();
    void musicON() { setMute(false); }
    void musicOFF() { setMute(true); }

    bool mute() const { return _mute; }
    void setMute(bool mute);
    double pan() const { return _pan; }
    void setPan(double pan);
    double volume() const { return _volume; }
    void setVolume(double volume);

    // "none" before the first play, then "playing" or "stopped".
    const std::string& state() const { return _state; }
    bool isPlaying() const { return _state == "playing"; }
    bool isMuted() const { return _mute; }
    // The current playback, or null.
    const std::shared_ptr<rt::SoundChannel>& soundChannel() const { return _soundChannel; }

    // Completion of the current playback: start the sound again.
    void restart(rt::Event& event);

  private:
    MusicPlayer() = default;
    void start();
    void drop();
    rt::SoundTransform transform() const { return {_mute ? 0.0 : _volume, _pan}; }

    std::shared_ptr<const rt::Sound> _sound;
    std::shared_ptr<rt::SoundChannel> _soundChannel;
    bool _mute = false;
    double _pan = 0;
    double _volume = 1;
    std::string _state = "none";
};

}  // namespace media
