/*
 * Plays Ogg Vorbis fixtures through a headless mixer and checks what is reported and when, in
 * scheduler time. The mixer and the tests share one scheduler, so a playback reaches its end as a
 * test advances the clock. Completion handlers write that clock's time into a shared list, and the
 * trace observer gathers log lines for comparison. Each test has a fixture of its own, so no clock
 * time, line or completion carries over between tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/HeadlessMixer.h"
#include "media/Sound.h"

namespace {

const std::string kLoop = std::string(MAYDAY_FIXTURES) + "/sound/loop.ogg";  // 500 ms

struct SoundFixture : ::testing::Test {
    // Members are built in the order declared, and the mixer's initialiser uses both the trace and
    // the scheduler, so those two must stay above it.
    rt::Trace trace;
    std::vector<std::string> lines;
    std::shared_ptr<rt::Scheduler> scheduler = std::make_shared<rt::Scheduler>();
    std::shared_ptr<rt::Mixer> mixer = std::make_shared<rt::HeadlessMixer>(trace, scheduler);
    std::shared_ptr<rt::Sound> sound;
    std::vector<double> completions;

    void SetUp() override {
        trace.setObserver([this](const std::string& l) { lines.push_back(l); });
        std::string error;
        sound = rt::Sound::load(mixer, kLoop, "GameMusic", &error);
        // A fatal failure here keeps the test body from running with a null sound.
        ASSERT_TRUE(sound) << error;
    }
    // The handler captures the fixture, not the channel, so listening adds no reference that would
    // keep the channel alive.
    void countCompletions(const std::shared_ptr<rt::SoundChannel>& c) {
        c->addEventListener(rt::Event::SOUND_COMPLETE,
                            [this](rt::Event&) { completions.push_back(scheduler->now()); });
    }
};

TEST_F(SoundFixture, LengthComesFromTheFile) {
    EXPECT_NEAR(sound->length(), 500, 1);
}

TEST_F(SoundFixture, RestartFromCompletionLoopsWithoutGapAndReportsOncePerPlayback) {
    std::shared_ptr<rt::SoundChannel> channel;
    // Held in a std::function because the body has to name itself: the completion handler calls it
    // to begin the next playback.
    std::function<void()> start = [&] {
        channel = sound->play();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) {
            completions.push_back(scheduler->now());
            start();
        });
    };
    start();
    // 1750 ms is three playbacks of 500 ms and 250 ms of a fourth, which is still running when the
    // checks are made.
    scheduler->advanceTo(1750);
    ASSERT_EQ(completions.size(), 3u);
    EXPECT_NEAR(completions[0], 500, 1);
    EXPECT_NEAR(completions[1], 1000, 1);
    EXPECT_NEAR(completions[2], 1500, 1);
    EXPECT_TRUE(channel->playing());
    EXPECT_NEAR(channel->position(), 250, 1);
}

TEST_F(SoundFixture, LoopsOffsetsAndUnreferencedChannels) {
    struct Case {
        double startMs;
        int loops;
        // Each round begins at the offset again, and `loops` counts rounds after the first: (500 -
        // startMs) * (loops + 1). With an offset of 300 and one loop that is 200 * 2 = 400 ms, not
        // 200 + 500.
        double endsAt;
    };
    for (Case c : {Case{0, 0, 500}, Case{0, 2, 1500}, Case{300, 0, 200}, Case{300, 1, 400}}) {
        SCOPED_TRACE(std::to_string(c.startMs) + " " + std::to_string(c.loops));
        completions.clear();
        // The clock runs on from case to case, so ends are measured from here.
        double t0 = scheduler->now();
        // Nobody keeps the channel: it plays on and still reports.
        countCompletions(sound->play(c.startMs, c.loops));
        scheduler->advanceBy(c.endsAt - 1);
        EXPECT_TRUE(completions.empty());
        // Runs well past the end, so that a second report would be caught too.
        scheduler->advanceBy(1000);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_NEAR(completions[0] - t0, c.endsAt, 1);
    }
    EXPECT_EQ(mixer->playingCount(), 0);
}

TEST_F(SoundFixture, StoppedPlaybackNeverReports) {
    auto a = sound->play();
    auto b = sound->play(0, 3);
    countCompletions(a);
    countCompletions(b);
    scheduler->advanceBy(200);
    a->stop();
    EXPECT_FALSE(a->playing());
    scheduler->advanceBy(600);  // b passed one loop: not the end of its playback
    b->stop();
    b->stop();
    // Four rounds would have ended at 2000 ms; this goes far beyond that, so a stop that left a
    // completion scheduled would show.
    scheduler->advanceBy(5000);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(a->position(), 0);
}

TEST_F(SoundFixture, StoppingAnotherChannelFromACompletionHandler) {
    // Left alone, eleven rounds would end at 5500 ms, within the time advanced below. The effect
    // ends at 500 ms, just where the music's first round does.
    auto music = sound->play(0, 10);
    auto effect = sound->play();
    countCompletions(music);
    effect->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { music->stop(); });
    scheduler->advanceBy(10000);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(mixer->playingCount(), 0);
}

TEST_F(SoundFixture, TraceLines) {
    auto c = sound->play(0, 0, {0.5, -1});
    c->setSoundTransform({0.25, -1});
    // The volume is unchanged here, and so was the pan in the call before: only the value that
    // differs is traced.
    c->setSoundTransform({0.25, 0.5});
    mixer->setGlobalVolume(0);
    c->stop();
    EXPECT_EQ(lines, (std::vector<std::string>{"sound.play GameMusic", "sound.volume 0.5",
                                               "sound.pan -1", "sound.volume 0.25", "sound.pan 0.5",
                                               "sound.global 0", "sound.stop"}));
}

TEST_F(SoundFixture, ASoundOfNoLengthPlaysOnceWithAWarning) {
    std::string error;
    const std::string path = std::string(MAYDAY_FIXTURES) + "/sound/nolength.ogg";
    auto silent = rt::Sound::load(mixer, path, "Nothing", &error);
    ASSERT_TRUE(silent) << error;
    EXPECT_EQ(silent->length(), 0);
    // Restarted from each completion, as the music player does; each would end at once.
    std::function<void()> start = [&] {
        silent->play()->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) {
            completions.push_back(scheduler->now());
            // The cap ends the chain should every restart complete at once; without it such a
            // failure would never return.
            if (completions.size() < 1000) start();
        });
    };
    ::testing::internal::CaptureStderr();
    start();
    scheduler->advanceBy(100);
    auto err = ::testing::internal::GetCapturedStderr();
    // Only the first playback reports, at time 0; the restart made in its handler brings no second
    // completion.
    EXPECT_EQ(completions, std::vector<double>{0});
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_NE(err.find("sound Nothing: \"" + path + "\" has no length"), std::string::npos) << err;
    // The first and last places of the prefix agree only if it was not printed twice.
    EXPECT_EQ(err.find("mayday:"), err.rfind("mayday:")) << "warned once: " << err;
}

// A file that cannot be played is refused at loading, naming it and why: damaged data too,
// which libvorbisfile would read out of bounds on when it seeks in it.
TEST_F(SoundFixture, BrokenFilesAreNamed) {
    namespace fs = std::filesystem;
    const std::string sounds = std::string(MAYDAY_FIXTURES) + "/sound/";
    const fs::path dir = fs::path(::testing::TempDir()) / ("sounds-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "pipe.ogg").string();
    // No writer ever opens this pipe, so a plain blocking open for reading would hang the test.
    // The process id in the directory's name keeps concurrent runs from colliding here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {sounds + "broken.ogg", "is not OGG Vorbis"},
        {sounds + "empty.ogg", "is empty"},
        {sounds + "missing.ogg", "does not exist"},
        {sounds + "damaged.ogg", "is damaged"},
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},  // never waited on
        {dir.string(), "is not a regular file"},
    };
    for (const auto& [path, says] : cases) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(rt::Sound::load(mixer, path, "Broken", &error));
        EXPECT_NE(error.find("\"" + path + "\" " + says), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
