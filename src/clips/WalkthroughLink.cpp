#include "clips/WalkthroughLink.h"

#include <exception>

#include "Runtime.h"
#include "app/GameApplication.h"
#include "base/Log.h"

namespace clips {

using mayday::GameApplication;

std::string queryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes above 0x7F give a table index from 0 to 15 after the shift.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: '&' is 0x26 and becomes "%26"; a two-byte character such as C3 A9
            // becomes "%C3%A9".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::string walkthroughAddress() {
    if (!GameApplication::linksout() || GameApplication::helplink().empty()) return {};
    // The settings are values of the query: a '&', '#' or blank in them must not end it.
    return GameApplication::helplink() + "/?utm_source=" + queryValue(GameApplication::hostsite()) +
           "&utm_medium=brandedgames&utm_campaign=" + queryValue(GameApplication::gamename()) +
           "&utm_content=help_link";
}

void openWalkthrough(const rt::DisplayObject& from, std::string_view logClass) {
    std::string address = walkthroughAddress();
    if (address.empty()) return;
    auto unreachable = [owner = std::string(logClass)] {
        game::engineLog("[X]", owner, "", "Because of error URL is unreachable.");
    };
    auto runtime = from.runtime();
    if (!runtime) {
        unreachable();
        return;
    }
    try {
        // Without launching (headless) the request is only traced, which is no failure. A
        // failure is told at once when the opener cannot start, or later when it finds no
        // browser; the platform then also says so on the stage.
        runtime->browser().open(address, "_blank", unreachable);
    } catch (const std::exception&) {
        unreachable();
    }
}

}  // namespace clips
