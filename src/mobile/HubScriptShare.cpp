/*
 * Connects scripts to the hub's sharing, rating, notification and image operations, and to the
 * simulated services that stand in for the user's answers. The first group forwards to the hub and
 * puts returned display objects on the stage. The second group turns a word such as "sent" or
 * "later" into an event and hands it to the simulated service. Operations that need the runtime
 * hold it weakly and lock it per call.
 */
#include "Runtime.h"
#include "display/Clip.h"
#include "mobile/AneGlobal.h"
#include "mobile/HubScript.h"
#include "script/ScriptArgs.h"
#include "services/SimulatedServices.h"

namespace mobile {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

// A script cannot hold a display object, so the binding places what an operation returns on
// the stage under a fixed instance name (replacing an earlier one), where paths reach it.
void placeOnStage(const std::weak_ptr<rt::Runtime>& weak,
                  const std::shared_ptr<rt::DisplayObject>& object, const std::string& name) {
    auto rt = weak.lock();
    // With the runtime gone or no object returned, nothing is placed and the script gets no
    // refusal.
    if (!rt || !object) return;
    auto& stage = rt->stage();
    // The earlier holder of the name is removed first, so that the lookup does not find a stale
    // object. When the hub returns the same object again, it is left where it is.
    if (auto old = stage.getChildByName(name); old && old != object) stage.removeChild(*old);
    object->setName(name);
    // An object already on the stage is not added again, so it keeps its place among the children.
    if (object->parent().get() != &stage) stage.addChild(object);
}

// The local shared pointer ends with this function, so the reference lasts only as long as someone
// else owns the runtime. Use it within the same command and do not store it.
rt::SimulatedSharingService& sharing(const std::weak_ptr<rt::Runtime>& weak) {
    auto rt = weak.lock();
    if (!rt) throw rt::ScriptRefusal("no platform");
    return *simulation(*rt).sharing;
}

}  // namespace

void registerShareOperations(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();
    // The operations are stored in the runtime's own hooks. Capturing the shared pointer would
    // make the runtime keep itself alive.
    std::weak_ptr<rt::Runtime> weak = runtime;

    hooks.setHubOperation("addShareIcons", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 3);
        // The text is required, while missing coordinates become 0, so a repeated call without
        // them moves the panel back to the origin.
        auto panel = AneGlobal::getIns().addShareIcons(r.text(0));
        panel->setX(r.numberOr(1, 0));
        panel->setY(r.numberOr(2, 0));
        placeOnStage(weak, panel, "shareIcons");
        return std::nullopt;
    });
    hooks.setHubOperation("sendGenericMessageWithImage", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        AneGlobal::getIns().sendGenericMessageWithImage();
        return std::nullopt;
    });
    hooks.setHubOperation("invokeDialog", [](const Args& a) -> Result {
        AneGlobal::getIns().invokeDialog(rt::ScriptArgs(a, 1).anyText(0));
        return std::nullopt;
    });
    hooks.setHubOperation("initRateApp", [](const Args& a) -> Result {
        AneGlobal::getIns().initRateApp(rt::ScriptArgs(a, 1).anyText(0));
        return std::nullopt;
    });
    hooks.setHubOperation("rateApp", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        AneGlobal::getIns().rateApp();
        return std::nullopt;
    });
    hooks.setHubOperation("sendLocalNotification", [](const Args& a) -> Result {
        AneGlobal::getIns().sendLocalNotification(rt::ScriptArgs(a, 1).anyText(0));
        return std::nullopt;
    });
    hooks.setHubOperation("moreGames", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        AneGlobal::getIns().moreGames(r.textOr(0, "orrinVale"), r.textOr(1, "sina"));
        return std::nullopt;
    });
    hooks.setHubOperation("getSaveImgBtn", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        auto button = AneGlobal::getIns().getSaveImgBtn();
        // Unlike addShareIcons, a missing coordinate leaves the button where it stands: `hub
        // getSaveImgBtn none 50` changes y alone.
        if (!r.absent(0)) button->setX(r.number(0));
        if (!r.absent(1)) button->setY(r.number(1));
        placeOnStage(weak, button, "saveImgBtn");
        return std::nullopt;
    });
    hooks.setHubOperation("SaveImageToCameraRoll", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        AneGlobal::getIns().SaveImageToCameraRoll();
        return std::nullopt;
    });

    // The simulated services' side: what the user does in a composer, a rating prompt or a
    // notification, and what the device offers.
    hooks.setHubOperation("shareMailReport", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        const std::string kind = r.text(0);
        // Built once, on the first call. The second half of each pair is a view, so the event
        // constants must outlive the table.
        static const std::vector<std::pair<std::string, std::string_view>> kinds{
            {"cancelled", rt::MailEvent::CANCELLED},
            {"failed", rt::MailEvent::FAILED},
            {"saved", rt::MailEvent::SAVED},
            {"sent", rt::MailEvent::SENT}};
        for (const auto& [name, type] : kinds)
            if (name == kind) {
                // The service is looked up only after a word has matched, so an unknown word is
                // refused as such even when the runtime is gone. A missing second argument becomes
                // an empty text.
                sharing(weak).finishMail(type, r.textOr(1, ""));
                return std::nullopt;
            }
        throw rt::ScriptRefusal("argument 1 must be cancelled, failed, saved or sent");
    });
    hooks.setHubOperation("shareComposerReport", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 1);
        const std::string kind = r.text(0);
        // The word picks the event. An unknown one is refused without the sharing service being
        // looked up.
        if (kind == "finished")
            sharing(weak).finishComposer(rt::ComposerEvent::FINISHED);
        else if (kind == "cancelled")
            sharing(weak).finishComposer(rt::ComposerEvent::CANCELLED);
        else
            throw rt::ScriptRefusal("argument 1 must be finished or cancelled");
        return std::nullopt;
    });
    hooks.setHubOperation("shareAvailable", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        const std::string what = r.text(0);
        // Both o and the slot pointer chosen from it point into the service's own settings, so
        // they are used here and not kept.
        auto& o = sharing(weak).overrides();
        // Picks the address of the setting to change, so one assignment below serves all six
        // words. The settings are optional<bool>, which keeps "not overridden" apart from an
        // explicit false.
        std::optional<bool>* slot = what == "supported"   ? &o.supported
                                    : what == "mail"      ? &o.mail
                                    : what == "facebook"  ? &o.facebook
                                    : what == "twitter"   ? &o.twitter
                                    : what == "sinaweibo" ? &o.sinaWeibo
                                    : what == "generic"   ? &o.generic
                                                          : nullptr;
        // Checked before the flag is read, so a wrong word is reported ahead of a missing or bad
        // second argument.
        if (!slot)
            throw rt::ScriptRefusal(
                "argument 1 must be supported, mail, facebook, twitter, sinaweibo or generic");
        *slot = r.flag(1);
        return std::nullopt;
    });
    hooks.setHubOperation("ratingReport", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 1);
        const std::string kind = r.text(0);
        // Adding a word means extending this table and also the refusal text at the end, which
        // lists the words by hand.
        static const std::vector<std::pair<std::string, std::string_view>> kinds{
            {"displayed", rt::RatingEvent::DIALOG_DISPLAYED},
            {"cancelled", rt::RatingEvent::DIALOG_CANCELLED},
            {"rate", rt::RatingEvent::RATE_SELECTED},
            {"later", rt::RatingEvent::LATER_SELECTED},
            {"decline", rt::RatingEvent::DECLINE_SELECTED}};
        // The runtime is locked before the word is looked up, so once it is gone even an unknown
        // word gets "no platform". shareMailReport checks in the opposite order.
        auto rt = weak.lock();
        if (!rt) throw rt::ScriptRefusal("no platform");
        for (const auto& [name, type] : kinds)
            if (name == kind) {
                simulation(*rt).rating->report(type);
                return std::nullopt;
            }
        throw rt::ScriptRefusal("argument 1 must be displayed, cancelled, rate, later or decline");
    });
    hooks.setHubOperation("notificationSelect", [weak](const Args& a) -> Result {
        rt::ScriptArgs r(a, 2);
        auto rt = weak.lock();
        if (!rt) throw rt::ScriptRefusal("no platform");
        // integerOr would quietly turn a missing first argument into 0, so this check makes it
        // mandatory.
        if (r.absent(0)) throw rt::ScriptRefusal("argument 1 must be a number");
        // The local rt holds the runtime for the whole select call, so listeners that run during
        // it cannot see it destroyed.
        simulation(*rt).notifications->select(r.integerOr(0, 0), r.textOr(1, ""));
        return std::nullopt;
    });
}

}  // namespace mobile
