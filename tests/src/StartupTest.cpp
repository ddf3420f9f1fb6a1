#include "Startup.h"

#include <gtest/gtest.h>

#include "game/Inventory.h"
#include "mobile/AneGlobal.h"
#include "mobile/android/NE.h"
#include "src/ShellFixture.h"

namespace {

using game::Inventory;
using Lines = std::vector<std::string>;

// The game started as main starts it, on the shipped art.
class StartupTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        mayday::startGame(runtime, MAYDAY_SOURCE_DIR "/assets", true);
        clearLog();
    }
};

// Mode "icon" takes the symbol of the item's name from the shipped library; a name the art
// lacks, or a sound, is no icon.
TEST_F(StartupTest, IconModeFindsTheSymbolsOfTheShippedArt) {
    EXPECT_TRUE(Inventory::registerItem("Cursor", std::nullopt, "t", "icon"));
    EXPECT_EQ(Inventory::getItem("Cursor")->icon, "Cursor");
    EXPECT_TRUE(Inventory::registerItem("BackViewButton", std::nullopt, std::nullopt, "all"));
    EXPECT_TRUE(logLines().empty());

    EXPECT_FALSE(Inventory::registerItem("itemNoSuchArt", std::nullopt, "t", "icon"));
    EXPECT_FALSE(Inventory::registerItem("GameMusic", std::nullopt, "t", "icon"));
    EXPECT_EQ(logLines(), (Lines{"[X] : [Inventory] : {registerItem} : Item 'itemNoSuchArt' "
                                 "can't be registered with nonexistent icon.",
                                 "[X] : [Inventory] : {registerItem} : Item 'GameMusic' "
                                 "can't be registered with nonexistent icon."}));
}

// The root hands its stage to the services as it is made; the desktop build then detects
// nothing, so no lifecycle handler runs, while a new start gets a new hub.
TEST_F(StartupTest, TheRootPublishesItsStageToANewHub) {
    EXPECT_EQ(mobile::AneGlobal::getIns().getStage(), runtime->stagePtr());
    EXPECT_FALSE(mobile::NE::started());
    mobile::AneGlobal::getIns().vantorMission = true;
    mayday::startGame(runtime, MAYDAY_SOURCE_DIR "/assets", true);
    EXPECT_FALSE(mobile::AneGlobal::getIns().vantorMission);
}

}  // namespace
