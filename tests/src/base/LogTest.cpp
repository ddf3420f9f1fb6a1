#include <gtest/gtest.h>

#include "base/Log.h"
#include "log/DebugLog.h"

namespace {

// Every engine refusal, warning and note of the game goes through this one form; scripts and
// tests match these lines exactly.
TEST(EngineLogTest, LinesNameTheMarkTheOwnerAndTheOperationWhenThereIsOne) {
    struct Case {
        const char *mark, *owner, *operation, *text, *line;
    };
    const Case cases[] = {
        {"[X]", "Game", "playView", "View 'x' isn't registered.",
         "[X] : [Game] : {playView} : View 'x' isn't registered."},
        {"[!]", "scene08", "frame1", "Part 'w1' is missing from the art.",
         "[!] : [scene08] : {frame1} : Part 'w1' is missing from the art."},
        {"[i]", "Inventory", "", "Item 'itemRope' added.",
         "[i] : [Inventory] : Item 'itemRope' added."},
        {"[X]", "View", "", "", "[X] : [View] : "},
    };
    rt::DebugLog::Capture capture;
    for (const auto& c : cases) {
        game::engineLog(c.mark, c.owner, c.operation, c.text);
        EXPECT_EQ(capture.take(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(capture.warnings().empty());
}

}  // namespace
