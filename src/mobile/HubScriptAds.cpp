/*
 * Binds the ad operations to script commands. A binding wraps the script's argument list in
 * rt::ScriptArgs, converts the values to the types the hub takes, and then calls the hub. The
 * helpers at the top do the shared work: whole and its two wrappers check numbers, maybeText keeps
 * a missing text apart from an empty one, and call and readOnly build the stored operation. A bad
 * number or a write to a read-only flag ends in rt::ScriptRefusal before the hub operation runs.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Runtime.h"
#include "mobile/AneGlobal.h"
#include "mobile/HubScript.h"
#include "script/ScriptArgs.h"

namespace mobile {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

// The lambdas below use this reference within a single call and do not keep it, so replacing the
// hub between two commands leaves nothing stale behind.
AneGlobal& hub() {
    return AneGlobal::getIns();
}

// NaN marks a coordinate the script left out, because 0 is a usable position. It compares unequal
// even to itself, so a receiver has to test for it with std::isnan and not with ==.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// A whole number from `least` to `most`; the hub's counts and codes are unsigned, so a
// fraction or a negative number is refused rather than rounded or wrapped, and one past what
// the hub's type holds rather than converted.
double whole(const rt::ScriptArgs& r, std::size_t i, double fallback, double least,
             double most = 4294967295.0) {
    // The fallback is returned without the checks below, so it need not lie between least and
    // most, but it must still fit the type the caller casts to.
    if (r.absent(i)) return fallback;
    const double n = r.number(i);
    // With the default limits and a least of 0, 2.5 fails because floor gives 2, -1 fails as too
    // small, 4294967295 passes and 4294967296 is refused. NaN and the infinities are refused too.
    if (!std::isfinite(n) || n != std::floor(n) || n < least || n > most) {
        std::string range;
        // An upper bound is named only when the caller lowered it. A range of 0 to kIntMost names
        // both ends, a least of 1 with the default most says " of at least 1", and a negative
        // least with the default most adds no range text.
        if (most < 4294967295.0)
            range = " from " + rt::formatNumber(least) + " to " + rt::formatNumber(most);
        else if (least > 0)
            range = " of at least " + rt::formatNumber(least);
        else if (least == 0)
            range = " of 0 or more";
        // Indices count from 0 in the code and from 1 in messages, hence i + 1.
        throw rt::ScriptRefusal("argument " + std::to_string(i + 1) + " must be a whole number" +
                                range);
    }
    // The number stays a double here. The caller's cast is exact because the value is whole and
    // within the limits it passed.
    return n;
}

// A double holds every 32-bit integer exactly, so comparing with this bound involves no rounding.
constexpr double kIntMost = 2147483647.0;

// The range check has to come before the cast, since converting a double that unsigned cannot hold
// is undefined behaviour. A caller raises least when 0 makes no sense for its operation.
unsigned count(const rt::ScriptArgs& r, std::size_t i, unsigned fallback, unsigned least = 0) {
    return static_cast<unsigned>(whole(r, i, fallback, least));
}

// The date gate takes any whole numbers an int holds and judges them itself.
int dateNumber(const rt::ScriptArgs& r, std::size_t i, int fallback) {
    // The limits are the two ends of a 32-bit int, so a month of 13 passes here and is left to the
    // receiver.
    return static_cast<int>(whole(r, i, fallback, -2147483648.0, kIntMost));
}

// A text that may be none.
std::optional<std::string> maybeText(const rt::ScriptArgs& r, std::size_t i) {
    // Returning nullopt instead of "" lets the receiver tell a text that was not given from one
    // given as empty.
    if (r.absent(i)) return std::nullopt;
    return r.text(i);
}

// Wraps an operation that has no answer for the script: f does the work and the result is nullopt.
// Both most and f are captured by value, because the stored operation outlives the registering
// call.
template <class F>
rt::ScriptHooks::HubOperation call(std::size_t most, F f) {
    return [most, f](const Args& a) -> Result {
        rt::ScriptArgs r(a, most);
        f(r);
        return std::nullopt;
    };
}

rt::ScriptValue flagValue(bool v) {
    return rt::ScriptValue{v};
}

// A field the hub sets itself: reading it is all a script may do.
template <class Get>
rt::ScriptHooks::HubOperation readOnly(Get get) {
    return [get](const Args& a) -> Result {
        // The test is on the list being empty, so even a single argument of none counts as a write
        // and is refused.
        if (!a.empty()) throw rt::ScriptRefusal("is set by the hub and cannot be written");
        return flagValue(get(hub()));
    };
}

}  // namespace

// The runtime is needed only to reach its hooks. The operations capture no pointer to it, so
// registering them does not prolong its life.
void registerHubAdOperations(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();

    // The ad rotation.
    hooks.setHubOperation("init_pellam_init",
                          call(0, [](const rt::ScriptArgs&) { hub().init_pellam_init(); }));
    hooks.setHubOperation("pellam_showBanner", call(2, [](const rt::ScriptArgs& r) {
                              // count would turn a missing first argument into 0, so this check is
                              // what makes it mandatory. The second one does fall back to 0.
                              if (r.absent(0))
                                  throw rt::ScriptRefusal("argument 1 must be a number");
                              hub().pellam_showBanner(count(r, 0, 0), count(r, 1, 0));
                          }));
    hooks.setHubOperation("init_pellam_inter",
                          call(0, [](const rt::ScriptArgs&) { hub().init_pellam_inter(); }));

    // AdsMogo.
    hooks.setHubOperation("show_ad_at", call(3, [](const rt::ScriptArgs& r) {
                              // Missing parts are filled from 2014, 1, 1, so `hub show_ad_at 2015`
                              // passes 2015, 1, 1.
                              hub().show_ad_at(dateNumber(r, 0, 2014), dateNumber(r, 1, 1),
                                               dateNumber(r, 2, 1));
                          }));
    hooks.setHubOperation("MoGo_iOS", call(8, [](const rt::ScriptArgs& r) {
                              // Left-out coordinates arrive as NaN and left-out keys as nullopt,
                              // so the hub can tell them from real values. The first text has no
                              // fallback.
                              hub().MoGo_iOS(r.text(0), r.flagOr(1, false), r.intRangeOr(2, kUnset),
                                             r.intRangeOr(3, kUnset), r.textOr(4, "en"),
                                             maybeText(r, 5), maybeText(r, 6), r.flagOr(7, true));
                          }));
    hooks.setHubOperation("MoGo_Android", call(6, [](const rt::ScriptArgs& r) {
                              // The third argument ends up in an int, hence the kIntMost ceiling
                              // in place of the unsigned one. A negative number is refused, while
                              // a large one such as 60 passes this check.
                              hub().MoGo_Android(r.text(0), r.flagOr(1, false),
                                                 static_cast<int>(whole(r, 2, 0, 0, kIntMost)),
                                                 r.textOr(3, "en"), maybeText(r, 4),
                                                 r.flagOr(5, true));
                          }));
    hooks.setHubOperation("show_MoGo_iOS_inter", call(1, [](const rt::ScriptArgs& r) {
                              hub().show_MoGo_iOS_inter(count(r, 0, 1));
                          }));
    hooks.setHubOperation("show_Mogo_Android_inter",
                          call(0, [](const rt::ScriptArgs&) { hub().show_Mogo_Android_inter(); }));
    hooks.setHubOperation("hide_MoGo_Banner",
                          call(0, [](const rt::ScriptArgs&) { hub().hide_MoGo_Banner(); }));
    hooks.setHubOperation("restore_MoGo_iOS_Banner",
                          call(0, [](const rt::ScriptArgs&) { hub().restore_MoGo_iOS_Banner(); }));
    // A toggle of 0 seconds would fire without end at one instant, so it needs at least 1.
    hooks.setHubOperation("AutoToggleBanner", call(1, [](const rt::ScriptArgs& r) {
                              hub().AutoToggleBanner(count(r, 0, 30, 1));
                          }));
    // The getter receives the hub on each query, so the script sees the flag as it stands then and
    // not as it was at registration.
    hooks.setHubOperation("MoGo_iOS_banner_initlized",
                          readOnly([](AneGlobal& h) { return h.MoGo_iOS_banner_initlized; }));
    hooks.setHubOperation("MoGo_Android_banner_initlized",
                          readOnly([](AneGlobal& h) { return h.MoGo_Android_banner_initlized; }));

    // The other back-ends and ad hiding.
    hooks.setHubOperation("hideAd", call(0, [](const rt::ScriptArgs&) { hub().hideAd(); }));
    hooks.setHubOperation(
        "restoreAd", call(1, [](const rt::ScriptArgs& r) { hub().restoreAd(r.flagOr(0, false)); }));
    hooks.setHubOperation("Android_Assemble_Start", call(6, [](const rt::ScriptArgs& r) {
                              // The fourth argument falls back to "cn" here, while MoGo_iOS,
                              // MoGo_Android and showAd use "en". Keep the difference when copying
                              // one binding to another.
                              hub().Android_Assemble_Start(
                                  r.flagOr(0, false), r.intRangeOr(1, kUnset),
                                  r.intRangeOr(2, kUnset), r.textOr(3, "cn"), maybeText(r, 4),
                                  r.textOr(5, "ader"));
                          }));
    hooks.setHubOperation("load_Android_Assemble_ad", call(2, [](const rt::ScriptArgs& r) {
                              hub().load_Android_Assemble_ad(r.textOr(0, "Inmobi"),
                                                             r.textOr(1, "ader"));
                          }));
    hooks.setHubOperation("showBannerAdTop",
                          call(0, [](const rt::ScriptArgs&) { hub().showBannerAdTop(); }));
    hooks.setHubOperation("showBannerAdBottom",
                          call(0, [](const rt::ScriptArgs&) { hub().showBannerAdBottom(); }));
    hooks.setHubOperation("bannerVisibilityOn",
                          call(0, [](const rt::ScriptArgs&) { hub().bannerVisibilityOn(); }));
    hooks.setHubOperation("bannerVisibilityOff",
                          call(0, [](const rt::ScriptArgs&) { hub().bannerVisibilityOff(); }));
    hooks.setHubOperation("destroyBannerAd",
                          call(0, [](const rt::ScriptArgs&) { hub().destroyBannerAd(); }));
    hooks.setHubOperation("showInterstitital",
                          call(0, [](const rt::ScriptArgs&) { hub().showInterstitital(); }));
    hooks.setHubOperation("initAd", call(3, [](const rt::ScriptArgs& r) {
                              // With no arguments the hub gets nullopt and two NaN coordinates.
                              hub().initAd(maybeText(r, 0), r.intRangeOr(1, kUnset),
                                           r.intRangeOr(2, kUnset));
                          }));
    hooks.setHubOperation("showAd", call(5, [](const rt::ScriptArgs& r) {
                              // Every argument has a fallback: a bare `hub showAd` passes false,
                              // two NaN coordinates, "en" and true.
                              hub().showAd(r.flagOr(0, false), r.intRangeOr(1, kUnset),
                                           r.intRangeOr(2, kUnset), r.textOr(3, "en"),
                                           r.flagOr(4, true));
                          }));
}

}  // namespace mobile
