/*
 * Checks where log lines and warnings end up: on standard output and standard error, or in the
 * innermost open Capture, which keeps the two apart. A Capture takes over for as long as it lives
 * and hands back to the one around it when it ends.
 */
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/Clip.h"

namespace {

using rt::DebugLog;
using Lines = std::vector<std::string>;

TEST(DebugLog, LinesGoToStandardOutputAndWarningsToStandardErrorWithThePrefix) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugLog::write("[i] : [Game] : one");
    DebugLog::warn("art: menu.svg: cannot draw it");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[i] : [Game] : one\n");
    EXPECT_EQ(err, "mayday: art: menu.svg: cannot draw it\n");
}

TEST(DebugLog, ACaptureTakesBothInsteadOfTheStreamsAndCapturesNest) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        DebugLog::Capture outer;
        DebugLog::write("outer 1");
        {
            DebugLog::Capture inner;
            DebugLog::write("inner");
            DebugLog::warn("inner warning");
            // take() hands over the lines and empties the capture, as the next check shows, while
            // lines() only looks.
            EXPECT_EQ(inner.take(), Lines{"inner"});
            EXPECT_TRUE(inner.lines().empty());
            EXPECT_EQ(inner.takeWarnings(), Lines{"mayday: inner warning"});
        }
        DebugLog::write("outer 2");
        // Nothing written inside the inner block is here, and outer 1 has been kept through it.
        EXPECT_EQ(outer.lines(), (Lines{"outer 1", "outer 2"}));
        EXPECT_TRUE(outer.warnings().empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The runtime's own warnings reach the same sink: a frame label the art lacks.
TEST(DebugLog, AMissingFrameLabelIsAWarningNamingTheClip) {
    auto clip = std::make_shared<rt::Clip>();
    clip->setName("menu");
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 2;
    clip->setTimeline(timeline);
    // Opened before the jump, since the warning is written during gotoAndStop(). The timeline has
    // no labels, so any name is missing.
    DebugLog::Capture log;
    clip->gotoAndStop("nowhere");
    EXPECT_EQ(log.warnings(), Lines{"mayday: frame label 'nowhere' not found in menu"});
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
