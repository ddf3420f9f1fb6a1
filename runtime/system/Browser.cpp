#include "system/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace rt {

bool Browser::open(const std::string& address, const std::string& window) {
    trace_.write("browser", "open", {address, window});
    if (!launching_) return false;
    // An address starting with '-' would reach the opener as an option.
    if (address.empty() || address[0] == '-') {
        std::fprintf(stderr, "mayday: not opening %s: not an address\n",
                     quoteText(address).c_str());
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>(opener_.c_str()),
                               const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        std::fprintf(stderr, "mayday: cannot start %s to open %s\n", opener_.c_str(),
                     quoteText(address).c_str());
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
