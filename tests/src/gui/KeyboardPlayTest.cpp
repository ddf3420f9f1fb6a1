// Keyboard play: the focus ring's order and keys, and the whole game finished by a script
// of key presses alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/Stage.h"
#include "game/Cursor.h"
#include "game/Hint.h"
#include "gui/PlayerAids.h"
#include "src/scenario/ShipFixture.h"

namespace {

using Names = std::vector<std::string>;
const std::string kKeyboard = MAYDAY_SOURCE_DIR "/assets/demo/keyboard.txt";

struct KeyboardPlayTest : ShipFixture {
    std::shared_ptr<gui::PlayerAids> aids() const {
        return std::dynamic_pointer_cast<gui::PlayerAids>(
            runtime->stage().getChildByName("playerAids"));
    }
    Names ring() const {
        Names out;
        for (const auto& o : aids()->focusables()) out.push_back(o->name());
        return out;
    }
    std::string focused() const {
        auto f = aids()->focused();
        return f ? f->name() : "";
    }
};

// Tab goes through the screen's controls and the view's live hotspots, then the bar's icons
// and the arrows; Shift+Tab goes back, both wrap; Enter clicks; the arrow keys walk.
TEST_F(KeyboardPlayTest, TabShiftTabEnterAndTheArrowKeys) {
    play("tick 12\nwait 3000\n");
    EXPECT_EQ(ring(), (Names{"playBtn", "walkthroughBtn", "moreGamesBtn", "helpBtn", "facebookBtn",
                             "logo"}));
    play("key tab\n");
    EXPECT_EQ(focused(), "playBtn");
    play("key shift+tab\n");
    EXPECT_EQ(focused(), "logo");
    play("key tab\nkey enter\ntick 2\n");  // Play
    EXPECT_EQ(mayday::GameApplication::instance()->currentLabel(), "intro");
    EXPECT_EQ(focused(), "") << "the ring goes with the screen it was on";
    EXPECT_EQ(ring(), Names{"skipBtn"});
    play("key tab\nkey enter\ntick 2\n");
    ASSERT_EQ(current(), "view_01");

    EXPECT_EQ(ring(), (Names{"goto04", "itemRingPump", "leftVBtn", "rightVBtn", "muteBtn"}));
    play("key tab\nkey tab\nkey enter\ntick 1\n");
    EXPECT_TRUE(mayday::InventoryAPI::hasItem("itemRingPump"));
    EXPECT_EQ(ring(), (Names{"goto04", "itemIcon_0", "leftVBtn", "rightVBtn", "muteBtn"}));

    play("key right\ntick 1\n");
    EXPECT_EQ(current(), "view_03");
    play("key left\ntick 1\n");
    EXPECT_EQ(current(), "view_01");
    play("key down\ntick 1\n");
    EXPECT_EQ(current(), "view_01") << "the main deck has no way back";
    play("key tab\nkey enter\ntick 1\n");  // the deckhouse door
    EXPECT_EQ(current(), "view_04");
    play("key down\ntick 1\n");
    EXPECT_EQ(current(), "view_01");
}

// Tab shows what a pointer over the focused control would show: the game's pointer goes to
// it, so the cursor takes the control's shape and an icon's hint names its item, by the next
// tick. The mouse then moves the pointer as before.
TEST_F(KeyboardPlayTest, TabShowsTheCursorShapeAndHintOfWhatItFocuses) {
    toGame();
    play("click game.views.view_01.itemRingPump\nwait 1500\nmove 600 40\ntick 1\n");
    ASSERT_EQ(ring(), (Names{"goto04", "itemIcon_0", "leftVBtn", "rightVBtn", "muteBtn"}));
    auto cursor = game::Game::cursor();
    auto hint = game::Game::hint();
    struct Step {
        const char* focus;
        const char* shape;
        const char* hint;
    };
    const Step steps[] = {
        {"goto04", "_zoom", ""},   {"itemIcon_0", "_forth", "Ring pump"},
        {"leftVBtn", "_left", ""}, {"rightVBtn", "_right", ""},
        {"muteBtn", "_forth", ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.focus);
        play("key tab\ntick 1\n");
        ASSERT_EQ(focused(), s.focus);
        EXPECT_EQ(cursor->currentFrameLabel(), s.shape);
        EXPECT_EQ(hint->text(), s.hint);
        EXPECT_EQ(hint->visible(), *s.hint != 0);
        // The cursor sits where a click on the control lands.
        auto target = aids()->focused();
        auto at = aids()->pointerPoint(*target);
        ASSERT_TRUE(at);
        EXPECT_EQ(cursor->x(), at->x);
        EXPECT_EQ(cursor->y(), at->y);
    }
    play("key shift+tab\ntick 1\n");
    EXPECT_EQ(focused(), "rightVBtn");
    EXPECT_EQ(cursor->currentFrameLabel(), "_right");
    // Tab clicks nothing: the view and the bar are as they were.
    EXPECT_EQ(current(), "view_01");
    EXPECT_EQ(gui::ControlPanel::slots(), Names{"itemRingPump"});
    // A mouse move takes the pointer back, with the shape of what it is over now.
    play("move 600 40\ntick 1\n");
    EXPECT_EQ(cursor->currentFrameLabel(), "_forth");
    EXPECT_EQ(cursor->x(), 600);
    EXPECT_EQ(cursor->y(), 40);
    EXPECT_EQ(focused(), "rightVBtn") << "the ring stays for the keys";
}

// The shipped keyboard walkthrough uses nothing but keys, waits, ticks and screenshots, and
// plays the game to the rescue, as the mouse one does.
TEST_F(KeyboardPlayTest, TheWholeGameIsFinishedWithKeysAlone) {
    std::ifstream script(kKeyboard);
    ASSERT_TRUE(script) << kKeyboard;
    std::stringstream text;
    text << script.rdbuf();
    std::istringstream lines(text.str());
    int keys = 0;
    for (std::string l; std::getline(lines, l);) {
        std::istringstream words(l);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        EXPECT_TRUE(command == "key" || command == "keydown" || command == "keyup" ||
                    command == "wait" || command == "tick" || command == "screenshot")
            << l;
        keys += command == "key";
    }
    EXPECT_GT(keys, 0);

    // Up to the rescue, where holding Space outlines nothing; then Replay and a new game.
    const std::string all = text.str();
    const auto replay = all.find("# replayBtn\n");
    ASSERT_NE(replay, std::string::npos);
    std::istringstream toRescue(all.substr(0, replay)), rest(all.substr(replay));
    ASSERT_NO_THROW(runner->run(toRescue));
    ASSERT_TRUE(mayday::GameApplication::instance()->getChildByName("over"));
    play("keydown space\ntick 1\n");
    EXPECT_FALSE(aids()->revealing());
    EXPECT_TRUE(aids()->outlined().empty());
    play("keyup space\n");
    ASSERT_NO_THROW(runner->run(rest));
    const auto log = this->log.lines();
    EXPECT_EQ(warnings(), Names{});
    EXPECT_EQ(count("puzzle solved"), 2);
    auto at = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    const auto over = at("| GAME OVER                                      |");
    ASSERT_LT(over, static_cast<long>(log.size()));
    EXPECT_LT(at("[i] : [Inventory] : Item 'itemRadioFrequency' added."), over);
    EXPECT_EQ(log[over - 2], "puzzle solved");
    // Replay from the keyboard, into a fresh game.
    EXPECT_EQ(count("| MAIN GAME                                      |"), 2);
    EXPECT_EQ(current(), "view_01");
    EXPECT_TRUE(gui::ControlPanel::slots().empty());
}

}  // namespace
