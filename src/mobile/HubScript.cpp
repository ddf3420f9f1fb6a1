/*
 * Registers the hub's operations by name on the runtime's script hooks. A call arrives as a list
 * of script values; the closure behind the name reads its arguments, calls the hub and returns a
 * value, or nothing when there is no result. Small helpers build the regular shapes, and the rest
 * are written out in place. The hub is looked up at call time, so the closures keep no pointer to
 * it. Bad calls are refused by throwing ScriptRefusal.
 */
#include "mobile/HubScript.h"

#include <functional>

#include "Runtime.h"
#include "log/Trace.h"
#include "mobile/AneGlobal.h"
#include "script/ScriptArgs.h"
#include "services/SimulatedServices.h"

namespace mobile {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

namespace {

AneGlobal& hub() {
    return AneGlobal::getIns();
}

rt::ScriptValue value(bool v) {
    return rt::ScriptValue{v};
}
rt::ScriptValue value(double v) {
    return rt::ScriptValue{v};
}
// Script numbers are doubles. Without this overload an int would be ambiguous between the bool and
// double ones.
rt::ScriptValue value(int v) {
    return rt::ScriptValue{static_cast<double>(v)};
}
// Pass a std::string, not a literal: a char pointer would convert to bool first and pick that
// overload.
rt::ScriptValue value(const std::string& v) {
    return rt::ScriptValue{v};
}

// An operation without arguments.
template <class F>
rt::ScriptHooks::HubOperation noArgs(F f) {
    return [f](const Args& a) -> Result {
        // Built for its constructor alone, which is given a limit of 0 arguments; the object is
        // then dropped.
        rt::ScriptArgs(a, 0);
        // Settled at compile time, since the result of a void function could not be passed to
        // value().
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            return std::nullopt;
        } else {
            return value(f());
        }
    };
}

// A field: no argument reads it, one writes it.
template <class Get, class Set>
rt::ScriptHooks::HubOperation field(Get get, Set set) {
    return [get, set](const Args& a) -> Result {
        rt::ScriptArgs r(a, 1);
        // An empty argument list means a read and returns the value; a write falls through to the
        // setter and returns nothing. So "testMode" without arguments reports the flag, and with
        // one flag sets it.
        if (r.size() == 0) return value(get());
        set(r);
        return std::nullopt;
    };
}

// For fields whose getter and setter have exactly these signatures; others go through field() with
// their own lambdas.
rt::ScriptHooks::HubOperation flagField(bool (AneGlobal::*get)() const,
                                        void (AneGlobal::*set)(bool)) {
    return field([get] { return (hub().*get)(); },
                 [set](const rt::ScriptArgs& r) { (hub().*set)(r.flag(0)); });
}

}  // namespace

rt::SimulatedServices& simulation(rt::Runtime& runtime) {
    // Turns a null simulation into a script refusal, so callers can use the reference without a
    // check.
    auto* simulated = runtime.simulation();
    if (!simulated) throw rt::ScriptRefusal("the platform's services are not simulated");
    return *simulated;
}

void registerHubOperations(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();
    registerGameServiceOperations(hooks);

    hooks.setHubOperation("isIOS", noArgs([] { return hub().isIOS(); }));
    hooks.setHubOperation("isAndroid", noArgs([] { return hub().isAndroid(); }));
    hooks.setHubOperation("isWindows", noArgs([] { return hub().isWindows(); }));
    hooks.setHubOperation("isIpad", noArgs([] { return hub().isIpad(); }));
    hooks.setHubOperation("isIphone5", noArgs([] { return hub().isIphone5(); }));
    hooks.setHubOperation("getScreenWidth", noArgs([] { return hub().getScreenWidth(); }));
    hooks.setHubOperation("getScreenHeight", noArgs([] { return hub().getScreenHeight(); }));
    hooks.setHubOperation("androidW", noArgs([] { return hub().androidW(); }));
    hooks.setHubOperation("androidH", noArgs([] { return hub().androidH(); }));
    hooks.setHubOperation("setFullScreen", noArgs([] { hub().setFullScreen(); }));
    hooks.setHubOperation("quJuchi", noArgs([] { hub().quJuchi(); }));
    hooks.setHubOperation("setBestPerformance", noArgs([] { hub().setBestPerformance(); }));
    hooks.setHubOperation("setToBottom", noArgs([] { return hub().setToBottom(); }));
    hooks.setHubOperation("setToRight", noArgs([] { return hub().setToRight(); }));
    hooks.setHubOperation("devMode", noArgs([] { hub().devMode(); }));
    hooks.setHubOperation("setStageQuality", [](const Args& a) -> Result {
        hub().setStageQuality(rt::ScriptArgs(a, 1).textOr(0, "low"));
        return std::nullopt;
    });
    hooks.setHubOperation("createLogUI", [](const Args& a) -> Result {
        // Both arguments are optional, and y falls back to 10. The target is checked before the
        // hub is called, so a refused call leaves the console untouched.
        rt::ScriptArgs r(a, 2);
        // The console can only go on the stage: "stage" or none names it.
        if (!r.absent(1) && r.text(1) != "stage")
            throw rt::ScriptRefusal("argument 2 must be \"stage\" or none");
        hub().createLogUI(r.integerOr(0, 10));
        return std::nullopt;
    });
    hooks.setHubOperation("log", [](const Args& a) -> Result {
        hub().log(rt::ScriptArgs(a, 1).anyText(0));
        return std::nullopt;
    });
    hooks.setHubOperation("getSysLang", [](const Args& a) -> Result {
        return value(hub().getSysLang(rt::ScriptArgs(a, 1).flagOr(0, true)));
    });

    hooks.setHubOperation("quitGameDialog", noArgs([] { hub().quitGameDialog(); }));
    hooks.setHubOperation("run_dialog_server", noArgs([] { hub().run_dialog_server(); }));

    // The runtime owns the hooks, so a strong pointer inside one of them would keep the runtime
    // alive for good.
    std::weak_ptr<rt::Runtime> weak = runtime;
    hooks.setDialogCloser([weak](int position) {
        auto rt = weak.lock();
        if (!rt) throw rt::ScriptRefusal("no platform");
        auto& dialogs = *simulation(*rt).dialogs;
        // Tested before closing, so that having no dialog gets its own message and a failed close
        // can be reported as a wrong button position.
        if (dialogs.openCount() == 0) throw rt::ScriptRefusal("no dialog is open");
        if (!dialogs.closeTopmost(position))
            throw rt::ScriptRefusal("the dialog has no button " + std::to_string(position));
    });

    hooks.setHubOperation("isForAndroid",
                          field([] { return hub().isForAndroid(); },
                                [](const rt::ScriptArgs& r) { hub().setIsForAndroid(r.flag(0)); }));
    hooks.setHubOperation("isForAmazon",
                          flagField(&AneGlobal::isForAmazon, &AneGlobal::setIsForAmazon));
    hooks.setHubOperation("isForMainland",
                          flagField(&AneGlobal::isForMainland, &AneGlobal::setIsForMainland));
    hooks.setHubOperation("cnVersion", flagField(&AneGlobal::cnVersion, &AneGlobal::setCnVersion));
    hooks.setHubOperation("testMode", flagField(&AneGlobal::testMode, &AneGlobal::setTestMode));
    hooks.setHubOperation("landscapeMode",
                          flagField(&AneGlobal::landscapeMode, &AneGlobal::setLandscapeMode));
    hooks.setHubOperation("keepAwake", flagField(&AneGlobal::keepAwake, &AneGlobal::setKeepAwake));
    hooks.setHubOperation("freezeLog", flagField(&AneGlobal::freezeLog, &AneGlobal::setFreezeLog));
    // One operation under two names: both read the same field and write through setPlatform
    // instead of assigning to it.
    auto platform = field([] { return hub().Ad_platform; },
                          [](const rt::ScriptArgs& r) { hub().setPlatform(r.text(0)); });
    hooks.setHubOperation("platform", platform);
    hooks.setHubOperation("Ad_platform", platform);
    // This field and the two after it are assigned directly, with no setter in between. Writing
    // bestPerformanceBoolean therefore does not call setBestPerformance.
    hooks.setHubOperation("vantorMission",
                          field([] { return hub().vantorMission; },
                                [](const rt::ScriptArgs& r) { hub().vantorMission = r.flag(0); }));
    hooks.setHubOperation(
        "screenDensity", field([] { return hub().screenDensity; },
                               [](const rt::ScriptArgs& r) { hub().screenDensity = r.number(0); }));
    hooks.setHubOperation(
        "bestPerformanceBoolean",
        field([] { return hub().bestPerformanceBoolean; },
              [](const rt::ScriptArgs& r) { hub().bestPerformanceBoolean = r.flag(0); }));
    registerArrowPadOperations(runtime);
    registerHubAdOperations(runtime);
    registerShareOperations(runtime);
}

}  // namespace mobile
