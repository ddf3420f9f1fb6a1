/*
 * Connects the script command to the hub's score, achievement, leaderboard and analytics
 * operations. Calls without arguments go through plain, the two id texts go through idField, and
 * the rest unpack their arguments in place. The badge binding does more than forward: it also
 * names, positions and adds the badge to the stage. Arguments are read before the hub is called,
 * so a refused argument leaves the hub untouched.
 */
#include <optional>

#include "display/Container.h"
#include "display/Stage.h"
#include "mobile/AneGlobal.h"
#include "mobile/HubScript.h"
#include "script/ScriptArgs.h"

namespace mobile {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

AneGlobal& hub() {
    return AneGlobal::getIns();
}

// A text field of the hub: no argument reads it (empty reads as none), one writes it.
template <class Field>
rt::ScriptHooks::HubOperation idField(Field field) {
    return [field](const Args& a) -> Result {
        rt::ScriptArgs r(a, 1);
        // v refers to the hub's own string, so the assignment below changes the field itself. It
        // is fetched again on each call and not kept.
        std::string& v = field(hub());
        if (r.size() == 0) {
            if (v.empty()) return rt::ScriptValue{};
            return rt::ScriptValue{v};
        }
        // Writing none stores an empty string, which the next read reports as none.
        v = r.textOr(0, "");
        return std::nullopt;
    };
}

// For operations with neither arguments nor an answer. The argument check comes before f, so a
// refused command has no effect.
template <class F>
rt::ScriptHooks::HubOperation plain(F f) {
    return [f](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        f();
        return std::nullopt;
    };
}

}  // namespace

void registerGameServiceOperations(rt::ScriptHooks& hooks) {
    hooks.setHubOperation("initGameCenter", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        // A missing id is passed on as an empty text, not refused.
        hub().initGameCenter(r.textOr(0, ""), r.textOr(1, ""));
        return std::nullopt;
    });
    hooks.setHubOperation("reportScore", [](const Args& a) -> Result {
        hub().reportScore(rt::ScriptArgs(a, 1).number(0));
        return std::nullopt;
    });
    hooks.setHubOperation("reportAchievement", [](const Args& a) -> Result {
        // The temporary ScriptArgs lives until the whole statement ends, so what text returns
        // stays usable during the hub call.
        hub().reportAchievement(rt::ScriptArgs(a, 1).text(0));
        return std::nullopt;
    });
    // A script is the caller that places the badge: on the stage, on top, as
    // `@stage.gamecenterMc`, at X Y (0 0 by default). The answer is whether it shows.
    hooks.setHubOperation("getGamecenterBadge", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        // Both coordinates are read first, so a bad number is refused before the hub is asked for
        // a badge.
        const double x = r.numberOr(0, 0), y = r.numberOr(1, 0);
        auto badge = hub().getGamecenterBadge();
        auto stage = hub().getStage();
        // Both null checks come before the badge is changed, so neither refusal leaves a
        // half-placed badge behind.
        if (!stage) throw rt::ScriptRefusal("there is no stage to place the badge on");
        if (!badge) throw rt::ScriptRefusal("the art has no symbol GamecenterMc");
        // The name is set before the badge joins the stage, so it can be found by path as soon as
        // it is there.
        badge->setName("gamecenterMc");
        badge->setX(x);
        badge->setY(y);
        stage->addChild(badge);
        return rt::ScriptValue{badge->visible()};
    });
    hooks.setHubOperation("showLeaderboard", plain([] { hub().showLeaderboard(); }));
    hooks.setHubOperation("showAchievements", plain([] { hub().showAchievements(); }));
    hooks.setHubOperation("resetAchievements", plain([] { hub().resetAchievements(); }));
    hooks.setHubOperation("initGameCircle", plain([] { hub().initGameCircle(); }));
    hooks.setHubOperation("GameCircle_UpdateAchievementProgress", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        // The number goes to the hub as given, with no range check here.
        hub().GameCircle_UpdateAchievementProgress(r.text(0), r.number(1));
        return std::nullopt;
    });
    hooks.setHubOperation("initFlurry", [](const Args& a) -> Result {
        hub().initFlurry(rt::ScriptArgs(a, 1).text(0));
        return std::nullopt;
    });
    // The written return type is needed: without it the lambda would return a copy, and the
    // non-const reference in idField cannot bind to that.
    hooks.setHubOperation("leaderboard_id",
                          idField([](AneGlobal& h) -> std::string& { return h.leaderboard_id; }));
    hooks.setHubOperation("achievement_id",
                          idField([](AneGlobal& h) -> std::string& { return h.achievement_id; }));
}

}  // namespace mobile
