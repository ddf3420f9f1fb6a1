#pragma once

#include <memory>
#include <string>

#include "services/GameCenterService.h"

namespace rt {

class Device;
class Scheduler;
class Trace;

// The Game Center of the simulated devices: supported on iOS only; every call writes one
// `gamecenter.` trace line. Sign-in succeeds (or, when the setting says so, fails) a moment
// later; scores and achievements are accepted a moment later once signed in and refused
// before; a Game Center screen reports opened at once and closed a moment later.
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
    void showScreen(std::string_view opened, std::string_view closed);

    Trace& trace_;
    std::weak_ptr<Scheduler> scheduler_;
    const Device& device_;
    bool signInFails_ = false;
    std::string alias_ = "Player";
    std::string id_ = "G:1000000001";
    bool created_ = false;
    bool authenticated_ = false;
};

}  // namespace rt
