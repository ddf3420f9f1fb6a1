#include "media/MusicPlayer.h"

#include <algorithm>
#include <cmath>

namespace media {

std::shared_ptr<MusicPlayer> MusicPlayer::create() {
    return std::shared_ptr<MusicPlayer>(new MusicPlayer());
}

void MusicPlayer::playMusic(std::shared_ptr<const rt::Sound> sound) {
    if (_soundChannel) {
        _soundChannel->stop();
        drop();
    }
    _sound = std::move(sound);
    start();
}

void MusicPlayer::stopMusic() {
    if (_soundChannel) {
        _soundChannel->stop();
        drop();
    }
    _state = "stopped";
}

void MusicPlayer::restart(rt::Event& event) {
    // Only the current playback loops; a report from one already replaced changes nothing.
    if (!_soundChannel || event.target().get() != _soundChannel.get()) return;
    drop();
    // Started from within the report, so that the mixer can carry on without a gap.
    start();
}

void MusicPlayer::start() {
    // Level and pan go with the start itself.
    _soundChannel = _sound ? _sound->play(0, 0, transform()) : nullptr;
    if (_soundChannel) {
        _soundChannel->addEventListener(rt::Event::SOUND_COMPLETE, shared_from_this(),
                                        &MusicPlayer::restart);
        // Every completion starts the music again: the mixer may begin that ahead, gaplessly.
        _soundChannel->expectRestart();
    }
    _state = "playing";
}

void MusicPlayer::drop() {
    _soundChannel->removeEventListener(rt::Event::SOUND_COMPLETE, this, &MusicPlayer::restart);
    _soundChannel.reset();
}

void MusicPlayer::setMute(bool mute) {
    _mute = mute;
    if (_soundChannel) _soundChannel->setSoundTransform(transform());
}

void MusicPlayer::setPan(double pan) {
    if (std::isnan(pan)) return;
    _pan = std::clamp(pan, -1.0, 1.0);
    if (_soundChannel) _soundChannel->setSoundTransform(transform());
}

void MusicPlayer::setVolume(double volume) {
    if (std::isnan(volume)) return;
    _volume = std::clamp(volume, 0.0, 1.0);
    if (_soundChannel) _soundChannel->setSoundTransform(transform());
}

}  // namespace media
