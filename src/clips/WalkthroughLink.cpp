#include "clips/WalkthroughLink.h"

#include <exception>

#include "GameApplication.h"
#include "Runtime.h"
#include "game/Log.h"

namespace clips {

using mayday::GameApplication;

std::string walkthroughAddress() {
    if (!GameApplication::linksout || GameApplication::helplink.empty()) return {};
    return GameApplication::helplink + "/?utm_source=" + GameApplication::hostsite +
           "&utm_medium=brandedgames&utm_campaign=" + GameApplication::gamename +
           "&utm_content=help_link";
}

void openWalkthrough(const rt::DisplayObject& from, std::string_view logClass) {
    std::string address = walkthroughAddress();
    if (address.empty()) return;
    bool failed = true;
    if (auto runtime = from.runtime()) {
        try {
            auto& browser = runtime->browser();
            // Without launching (headless) the request is only traced, which is no failure.
            bool started = browser.open(address, "_blank");
            failed = browser.launching() && !started;
        } catch (const std::exception&) {
        }
    }
    if (failed)
        game::debugLog("[X] : [" + std::string(logClass) +
                       "] : Because of error URL is unreachable.");
}

}  // namespace clips
