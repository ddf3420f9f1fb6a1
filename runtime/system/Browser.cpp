#include "system/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "system/DebugLog.h"

extern char** environ;

namespace rt {

bool Browser::open(const std::string& address, const std::string& window) {
    trace_.write("browser", "open", {address, window});
    if (!launching_) return false;
    // An address starting with '-' would reach the opener as an option; one holding a control
    // character is no address (a NUL would cut what the opener gets).
    const bool control = std::any_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (address.empty() || address[0] == '-' || control) {
        DebugLog::warn("not opening " + quoteText(address) + ": not an address");
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>(opener_.c_str()),
                               const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        DebugLog::warn("cannot start " + opener_ + " to open " + quoteText(address));
        return false;
    }
    // Reaped in the background so that neither the game waits nor a zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace rt
