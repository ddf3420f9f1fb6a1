/*
 * Drives the simulated Game Center service on a clock the tests move by hand, and checks the
 * events it reports and the rows its forms show on the stage. Sign-in takes SIGN_IN_MS and the
 * answer to a report or reset takes ANSWER_MS, so a test makes its calls, advances the scheduler
 * and then compares the collected reports. Scores and achievements are read back through the named
 * forms, as a player would see them.
 */
#include "services/SimulatedGameCenterService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/Stage.h"
#include "display/TextField.h"
#include "log/Trace.h"
#include "system/Device.h"
#include "time/Scheduler.h"

namespace {

using rt::GameCenterEvent;
using Service = rt::SimulatedGameCenterService;

struct GameCenterFixture : ::testing::Test {
    rt::Trace trace;
    std::shared_ptr<rt::Scheduler> scheduler = std::make_shared<rt::Scheduler>();
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    rt::Device device = *rt::Device::profile("iphone");
    // Built from the trace, scheduler and device above, so it must stay declared after them:
    // members are initialized in order of declaration.
    std::shared_ptr<Service> service = std::make_shared<Service>(trace, scheduler, device);
    // The reports as "TYPE" or "TYPE error=ID", in the order they came.
    std::vector<std::string> reports;

    void SetUp() override {
        // Success and failure are both heard for each request, so a wrong outcome shows up in
        // reports instead of going unnoticed.
        for (auto type :
             {GameCenterEvent::AUTH_SUCCEEDED, GameCenterEvent::AUTH_FAILED,
              GameCenterEvent::SCORE_REPORTED, GameCenterEvent::SCORE_REPORT_FAILED,
              GameCenterEvent::ACHIEVEMENT_REPORTED, GameCenterEvent::ACHIEVEMENT_REPORT_FAILED,
              GameCenterEvent::ACHIEVEMENTS_RESET, GameCenterEvent::RESET_FAILED})
            service->addEventListener(type, [this](rt::Event& e) {
                // The cast relies on these types being dispatched as GameCenterEvent. An errorId
                // of zero counts as no error and adds nothing to the text.
                auto& g = static_cast<GameCenterEvent&>(e);
                reports.push_back(std::string(g.type()) +
                                  (g.errorId ? " error=" + std::to_string(g.errorId) : ""));
            });
        service->create(stage);
    }
    // Clears the report of the sign-in itself, so that reports then hold only the answers to what
    // the test asks next. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    void signIn() {
        service->authenticateLocalPlayer();
        scheduler->advanceBy(Service::SIGN_IN_MS);
        ASSERT_TRUE(service->isUserAuthenticated());
        reports.clear();
    }
    // The rows of the form on the stage named `name`, as "NAME VALUE".
    std::vector<std::string> rowsOf(const std::string& name) const {
        std::vector<std::string> rows;
        auto form = stage->child<rt::Container>(name);
        // A form that is not on the stage gives no rows at all, unlike an empty form, which has
        // one row saying so.
        if (!form) return rows;
        // Rows are named row0, row1 and so on without a gap; the first missing name ends the walk.
        for (int i = 0;; ++i) {
            auto row = form->child<rt::Container>("row" + std::to_string(i));
            if (!row) break;
            auto text = [&](const char* part) {
                auto t = row->child<rt::TextField>(part);
                // A row without the asked part gives "?", so a change in the form's layout fails
                // the comparison instead of dereferencing null.
                return t ? t->text() : std::string("?");
            };
            rows.push_back(text("name") + " " + text("value"));
        }
        return rows;
    }
};

// What the player reports before signing in is refused, a moment later, and kept nowhere.
TEST_F(GameCenterFixture, ReportsBeforeSignInAreRefusedAndNotKept) {
    service->reportScoreForCategory(120, "escape");
    service->reportAchievement("rescued", 100);
    service->resetAchievements();
    // One millisecond short of the answer nothing may have come; the next millisecond brings all
    // three refusals, in the order of the calls.
    scheduler->advanceBy(Service::ANSWER_MS - 1);
    EXPECT_TRUE(reports.empty());
    scheduler->advanceBy(1);
    EXPECT_EQ(reports, (std::vector<std::string>{
                           std::string(GameCenterEvent::SCORE_REPORT_FAILED) + " error=6",
                           std::string(GameCenterEvent::ACHIEVEMENT_REPORT_FAILED) + " error=6",
                           std::string(GameCenterEvent::RESET_FAILED) + " error=6"}));
    signIn();
    // Signed in now, the board must still lack the refused 120. The expected text ends in a space
    // because rowsOf puts one before the value, which is empty here.
    service->showLeaderboardForCategory("escape");
    EXPECT_EQ(rowsOf("gcLeaderboard"), std::vector<std::string>{"No scores yet "});
}

// The leaderboard shows the best score of its category alone.
TEST_F(GameCenterFixture, TheLeaderboardKeepsTheBestScoreOfEachCategory) {
    signIn();
    // The best score, 150, is neither the first nor the last for "escape", so keeping either of
    // those would fail. The higher 999 belongs to "other" and must not reach this board.
    for (auto [score, category] : std::vector<std::pair<double, std::string>>{
             {120, "escape"}, {80, "escape"}, {150, "escape"}, {999, "other"}, {140, "escape"}})
        service->reportScoreForCategory(score, category);
    scheduler->advanceBy(Service::ANSWER_MS);
    EXPECT_EQ(reports, std::vector<std::string>(5, std::string(GameCenterEvent::SCORE_REPORTED)));
    service->showLeaderboardForCategory("escape");
    EXPECT_EQ(rowsOf("gcLeaderboard"), std::vector<std::string>{"1. Player 150"});
}

// Each achievement keeps the highest percent reported; a reset forgets them all.
TEST_F(GameCenterFixture, AchievementsKeepTheirHighestPercentUntilAReset) {
    signIn();
    service->reportAchievement("keys", 50);
    service->reportAchievement("rescued", 100);
    // Lower than the 50 already reported for "keys", so it must leave the row at 50%.
    service->reportAchievement("keys", 30);
    // The clock has not moved since the reports, so the form must show them before their answers
    // arrive.
    service->showAchievements();
    EXPECT_EQ(rowsOf("gcAchievements"), (std::vector<std::string>{"keys 50%", "rescued 100%"}));
    scheduler->advanceBy(Service::SCREEN_MS);
    service->resetAchievements();
    scheduler->advanceBy(Service::ANSWER_MS);
    // Only the last report is compared, as the answers to the three achievements came before it.
    EXPECT_EQ(reports.back(), GameCenterEvent::ACHIEVEMENTS_RESET);
    service->showAchievements();
    EXPECT_EQ(rowsOf("gcAchievements"), std::vector<std::string>{"No achievements yet "});
}

}  // namespace
