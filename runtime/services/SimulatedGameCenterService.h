#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/GameCenterService.h"

namespace rt {

class Container;
class Device;
struct ServiceForm;
class Scheduler;
class Trace;

// The Game Center of the simulated devices: supported on iOS only; every call writes one
// `gamecenter.` trace line. Sign-in succeeds (or, when the setting says so, fails) a moment
// later; scores and achievements are accepted a moment later once signed in and refused
// before; a Game Center screen reports opened at once and closed a moment later.
//
// What the player sees shows as forms on the stage the bridge was created for: the sign-in
// sheet while a sign-in is pending ("@stage.gcSignIn", whose `cancelBtn` cancels it and so
// fails it) or when the deferred sign-in screen is asked for (`cancelBtn`, and `signInBtn`,
// which signs in); the leaderboard ("@stage.gcLeaderboard": the player's best score in the
// category) and the achievements ("@stage.gcAchievements": each reported achievement with
// its percent), each closed by its `doneBtn` before the moment is up.
class SimulatedGameCenterService : public GameCenterService {
  public:
    // How long the simulated service takes to answer.
    static constexpr double SIGN_IN_MS = 500;
    static constexpr double ANSWER_MS = 100;
    static constexpr double SCREEN_MS = 1500;
    // The error id of a request made before sign-in.
    static constexpr int NOT_SIGNED_IN = 6;

    SimulatedGameCenterService(Trace& trace, std::weak_ptr<Scheduler> scheduler,
                               const Device& device)
        : trace_(trace), scheduler_(std::move(scheduler)), device_(device) {}

    // The simulation's settings: whether sign-in fails, and the signed-in player.
    void setSignInFails(bool fails) { signInFails_ = fails; }
    void setPlayer(std::string alias, std::string id) {
        alias_ = std::move(alias);
        id_ = std::move(id);
    }

    bool isSupported() const override;
    void create(std::weak_ptr<Stage> stage) override;
    bool isGameCenterAvailable() const override;
    void authenticateLocalPlayer() override;
    bool isUserAuthenticated() const override;
    void showAuthenticationDialog() override;
    void reportScoreForCategory(double score, const std::string& category) override;
    void reportAchievement(const std::string& id, double percent) override;
    void showLeaderboardForCategory(const std::string& category) override;
    void showAchievements() override;
    void resetAchievements() override;
    std::string playerAlias() const override;
    std::string playerId() const override;
    bool playerIsUnderage() const override;

  private:
    // Dispatches the report after `ms`, unless the service is gone by then.
    void later(double ms, std::shared_ptr<GameCenterEvent> report);
    std::shared_ptr<GameCenterEvent> refusal(std::string_view type) const;
    void showScreen(ServiceForm form, std::string_view opened, std::string_view closed);
    void closeScreen(std::uint64_t ticket);
    // The sign-in sheet: pending (a sign-in is on its way) or deferred (asking to sign in).
    void showSignInSheet(bool pending);
    void cancelSignIn();
    void answerSignIn(const std::shared_ptr<GameCenterEvent>& report);

    struct Screen {
        std::uint64_t ticket;
        std::string name;
        std::string_view opened, closed;
        std::shared_ptr<Container> form;
        std::uint64_t openedTimer, timer;
    };

    Trace& trace_;
    std::weak_ptr<Scheduler> scheduler_;
    const Device& device_;
    bool signInFails_ = false;
    std::string alias_ = "Player";
    std::string id_ = "G:1000000001";
    bool created_ = false;
    bool authenticated_ = false;
    std::weak_ptr<Stage> stage_;
    // The answers of the pending sign-ins, in the order they fall due.
    std::vector<std::uint64_t> signIns_;
    std::shared_ptr<Container> signInSheet_;
    std::vector<Screen> screens_;
    std::uint64_t nextTicket_ = 1;
    // What the screens show: the best score per category, the achievements as reported.
    std::vector<std::pair<std::string, double>> bestScores_;
    std::vector<std::pair<std::string, double>> achievements_;
};

}  // namespace rt
