/*
 * Checks how the music player loops, clamps, mutes and stops, on a scheduler the tests move by
 * hand. The fixture's sounds play on a mixer tied to that scheduler, and each playback start
 * writes a trace line which the observer collects. Tests therefore count loops by counting lines,
 * and read volume and pan from the channel that is current at that moment.
 */
#include "media/MusicPlayer.h"

#include <gtest/gtest.h>

#include "src/ShellFixture.h"

namespace {

using shelltest::TestSounds;

class MusicPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        trace.setObserver([this](const std::string& line) { lines.push_back(line); });
    }
    int plays(const std::string& name = "GameMusic") const {
        int n = 0;
        for (auto& l : lines) n += l == "sound.play " + name;
        return n;
    }
    void wait(double ms) { scheduler->advanceBy(ms); }
    // Needs a current playback: after stopMusic() the channel is empty and this would dereference
    // null.
    const rt::SoundTransform& now() const { return player->soundChannel()->soundTransform(); }

    // The trace and the scheduler are declared before the sounds, whose initializer takes both.
    rt::Trace trace;
    std::vector<std::string> lines;
    std::shared_ptr<rt::Scheduler> scheduler = std::make_shared<rt::Scheduler>();
    TestSounds sounds{trace, scheduler};
    std::shared_ptr<media::MusicPlayer> player = media::MusicPlayer::create();
};

TEST_F(MusicPlayerTest, LoopsByStartingANewPlaybackOnEachCompletion) {
    EXPECT_EQ(player->state(), "none");
    EXPECT_FALSE(player->isPlaying());
    player->playMusic(sounds.sound());
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(player->state(), "playing");
    EXPECT_EQ(now(), (rt::SoundTransform{1, 0}));
    player->setPan(-0.25);
    player->setVolume(0.5);
    auto first = player->soundChannel();
    wait(TestSounds::LENGTH);
    EXPECT_EQ(plays(), 2);
    EXPECT_NE(player->soundChannel(), first);
    // Volume and pan belong to the player, so the second playback starts with them although its
    // channel is new.
    EXPECT_EQ(now(), (rt::SoundTransform{0.5, -0.25}));
    // Two more completions bring two more starts, 2 + 2 = 4, and the finished playbacks do not
    // pile up in the mixer.
    wait(2 * TestSounds::LENGTH);
    EXPECT_EQ(plays(), 4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(sounds.mixer->playingCount(), 1);
}

// One write and what must be kept of it: pan is held to -1..1 and volume to 0..1, so pan 2 becomes
// 1 and volume -0.5 becomes 0.
struct ClampCase {
    bool pan;
    double written, stored;
};

std::ostream& operator<<(std::ostream& out, const ClampCase& c) {
    return out << (c.pan ? "pan " : "volume ") << c.written;
}

class ClampTest : public MusicPlayerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, StoresTheValueClampedAndAppliesIt) {
    auto c = GetParam();
    player->playMusic(sounds.sound());
    if (c.pan) {
        player->setPan(c.written);
        EXPECT_EQ(player->pan(), c.stored);
        EXPECT_EQ(now().pan, c.stored);
    } else {
        player->setVolume(c.written);
        EXPECT_EQ(player->volume(), c.stored);
        EXPECT_EQ(now().volume, c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ClampTest,
                         ::testing::Values(ClampCase{true, 2, 1}, ClampCase{true, -3, -1},
                                           ClampCase{true, 0.3, 0.3}, ClampCase{false, 1.5, 1},
                                           ClampCase{false, -0.5, 0}, ClampCase{false, 0.7, 0.7}));

TEST_F(MusicPlayerTest, MutingBeforeAnyPlaybackStartsTheNextOneSilentButPlaying) {
    player->musicOFF();
    // A volume written while muted is remembered but not applied: the channel stays at 0 until
    // musicON() brings 0.8 back.
    player->setVolume(0.8);
    player->playMusic(sounds.sound());
    EXPECT_EQ(now().volume, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isMuted());
    wait(400);
    player->musicON();  // resumes where it is: no new playback
    EXPECT_EQ(now().volume, 0.8);
    EXPECT_EQ(player->soundChannel()->position(), 400);
    EXPECT_EQ(plays(), 1);
    player->setMute(true);
    EXPECT_TRUE(player->mute());
    EXPECT_EQ(now().volume, 0);
    wait(TestSounds::LENGTH);  // a muted player still loops
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(now().volume, 0);
}

TEST_F(MusicPlayerTest, PlayingAgainStopsTheOldPlaybackAndOnlyTheNewOneLoops) {
    player->playMusic(sounds.sound("First"));
    auto old = player->soundChannel();
    wait(500);
    player->playMusic(sounds.sound("Second"));
    EXPECT_FALSE(old->playing());
    // The first sound was 500 ms in and would have ended during this wait; its count staying at 1
    // shows that its completion no longer restarts anything.
    wait(TestSounds::LENGTH);
    EXPECT_EQ(plays("First"), 1);
    EXPECT_EQ(plays("Second"), 2);
    EXPECT_EQ(sounds.mixer->playingCount(), 1);
}

TEST_F(MusicPlayerTest, StopBeforeAnyPlaybackOnlySetsTheState) {
    player->stopMusic();
    EXPECT_EQ(player->state(), "stopped");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(lines.empty());
}

TEST_F(MusicPlayerTest, AStoppedPlaybackNeverRestarts) {
    player->playMusic(sounds.sound());
    player->stopMusic();
    EXPECT_EQ(player->state(), "stopped");
    EXPECT_FALSE(player->soundChannel());
    // Long enough for five more loops if the stopped playback's completion were still listened to.
    wait(5 * TestSounds::LENGTH);
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(player->state(), "stopped");
    EXPECT_EQ(sounds.mixer->playingCount(), 0);
}

TEST_F(MusicPlayerTest, ASoundThatCannotPlayLeavesThePlayerUsable) {
    player->playMusic(nullptr);
    // A null sound still puts the player in its playing state, so volume and stop must work after
    // it.
    EXPECT_TRUE(player->isPlaying());
    player->setVolume(0.3);
    player->stopMusic();
    EXPECT_EQ(player->state(), "stopped");
}

}  // namespace
