#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mobile {

// The ad back-ends the hub's active back-end names; each value is its own name.
namespace adbackend {
inline constexpr std::string_view ANDROID_ASSEMBLE = "TYPE_ANDROID_ASSEMBLE";
inline constexpr std::string_view PELLAM = "TYPE_PELLAM";
inline constexpr std::string_view ADSMOGO = "TYPE_ADSMOGO";
inline constexpr std::string_view IAD = "TYPE_IAD";
inline constexpr std::string_view ADMOB = "TYPE_ADMOB";
inline constexpr std::string_view ADER = "TYPE_ADER";
inline constexpr std::string_view BURSTLY = "TYPE_BURSTLY";
inline constexpr std::string_view PLACEPLAY = "TYPE_PLACEPLAY";
}  // namespace adbackend

// The active ad back-end, one of the adbackend names: each ad start makes its own active,
// and hiding, restoring and the edge operations branch on it.
using ActiveAdBackEnd = std::shared_ptr<std::string>;

}  // namespace mobile
