/*
 * Gives scripts the arrow pad's setup and removal and its recorded key code. Script functions are
 * wrapped as PadFunction callables, which the pad can call without knowing about script values.
 * The direction wrappers pass nothing on, while the key-up wrapper passes the key code held by the
 * hub at that moment. That code is the state shared between the pad callbacks and the
 * vk_currKeycode command.
 */
#include "mobile/AneGlobal.h"
#include "mobile/HubScript.h"

#include "Runtime.h"
#include "script/ScriptArgs.h"

namespace mobile {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

// A direction function: fn:LABEL, or none (absent).
AneGlobal::PadFunction padFunction(const Args& a, std::size_t i) {
    // A missing argument and an explicit none both give a default PadFunction, so a script can
    // skip one direction and still supply the later ones.
    if (i >= a.size() || a[i].isNone()) return {};
    // The callable is copied into the lambda because the argument list belongs to the running
    // command, while the pad calls the function afterwards.
    if (auto* f = a[i].function())
        return [call = f->call] {
            if (call) call({});
        };
    throw rt::ScriptRefusal("argument " + std::to_string(i + 1) +
                            " must be a function (fn:LABEL) or none");
}

// The key-up function does what a game's does: it reads vk_currKeycode, and its trace line
// carries what it read (callback LABEL "38"), so that a script sees the code was recorded
// before the call.
AneGlobal::PadFunction keyUpFunction(const Args& a, std::size_t i) {
    if (i >= a.size() || a[i].isNone()) return {};
    if (auto* f = a[i].function())
        return [call = f->call] {
            if (!call) return;
            // The hub and its code are looked up when the function fires. With no code recorded,
            // the script function still gets one argument, a none.
            const auto& code = AneGlobal::getIns().vk_currKeycode;
            call({code ? rt::ScriptValue{*code} : rt::ScriptValue{rt::ScriptValue::None{}}});
        };
    throw rt::ScriptRefusal("argument " + std::to_string(i + 1) +
                            " must be a function (fn:LABEL) or none");
}

}  // namespace

void registerArrowPadOperations(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();

    hooks.setHubOperation("useArrowPad", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 9);
        // Indices 3 to 6 are the directions and 7 is the key-up function. With no arguments this
        // passes 0, 0, 1, five default functions and 0.2.
        AneGlobal::getIns().useArrowPad(r.numberOr(0, 0), r.numberOr(1, 0), r.numberOr(2, 1),
                                        padFunction(a, 3), padFunction(a, 4), padFunction(a, 5),
                                        padFunction(a, 6), keyUpFunction(a, 7), r.numberOr(8, 0.2));
        return std::nullopt;
    });
    hooks.setHubOperation("initArrowPad", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 10);
        // The flag at index 3 moves the functions to 4 to 7. All four are direction functions, so
        // none of them receives a key code.
        AneGlobal::getIns().initArrowPad(r.numberOr(0, 0), r.numberOr(1, 0), r.numberOr(2, 1),
                                         r.flagOr(3, false), padFunction(a, 4), padFunction(a, 5),
                                         padFunction(a, 6), padFunction(a, 7), r.numberOr(8, 0.2),
                                         r.flagOr(9, true));
        return std::nullopt;
    });
    hooks.setHubOperation("destroyUseArrowPad", [](const Args& a) -> Result {
        // The temporary serves only to check that no arguments were given, before the pad is
        // touched.
        rt::ScriptArgs(a, 0);
        AneGlobal::getIns().destroyUseArrowPad();
        return std::nullopt;
    });
    hooks.setHubOperation("destroyArrowPad", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        AneGlobal::getIns().destroyArrowPad();
        return std::nullopt;
    });
    hooks.setHubOperation("vk_currKeycode", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 1);
        auto& hub = AneGlobal::getIns();
        // The size is tested before absent(0), or a plain read would be taken for a clear. `hub
        // vk_currKeycode 38` stores the text "38", and an argument of none empties the field.
        if (r.size() == 0)
            return hub.vk_currKeycode ? rt::ScriptValue{*hub.vk_currKeycode}
                                      : rt::ScriptValue{rt::ScriptValue::None{}};
        if (r.absent(0))
            hub.vk_currKeycode.reset();
        else
            hub.vk_currKeycode = r.text(0);
        return std::nullopt;
    });
}

}  // namespace mobile
