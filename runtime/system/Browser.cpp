#include "system/Browser.h"

#ifdef MAYDAY_WEB
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "log/DebugLog.h"

#ifdef MAYDAY_WEB
// In the browser the page opens the address in a tab of its own; with noopener the page
// cannot tell a blocked tab from an opened one.
EM_JS(void, maydayOpenTab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener"); });
#else
extern char** environ;
#endif

namespace rt {

// What the reaper threads hand back to the game's thread: the tickets of the openers that
// ended, and whether each failed. Shared with them, so that a browser gone before its opener
// ended leaves them nothing dangling; nothing of the game's crosses to them.
struct Browser::Pending {
    std::mutex lock;
    std::vector<std::pair<std::uint64_t, bool>> ended;
};

Browser::Browser(Trace& trace) : trace_(trace), pending_(std::make_shared<Pending>()) {}

void Browser::fail(const std::string& address, const std::function<void()>& failed) {
    if (failed) failed();
    if (onFailure_) onFailure_(address);
}

bool Browser::open(const std::string& address, const std::string& window,
                   std::function<void()> failed) {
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
        fail(address, failed);
        return false;
    }
#ifdef MAYDAY_WEB
    // The ticket is spent as natively; no opener comes back to wait for.
    ++nextTicket_;
    maydayOpenTab(address.c_str());
    return true;
#else
    std::vector<char*> argv = {const_cast<char*>(opener_.c_str()),
                               const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        DebugLog::warn("cannot start " + opener_ + " to open " + quoteText(address));
        fail(address, failed);
        return false;
    }
    const std::uint64_t ticket = nextTicket_++;
    requests_[ticket] = {address, std::move(failed)};
    // Reaped in the background so that neither the game waits nor a zombie stays.
    std::thread([pid, ticket, pending = pending_] {
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const auto took = std::chrono::steady_clock::now() - started;
        const bool failure = !(WIFEXITED(status) && WEXITSTATUS(status) == 0) &&
                             took < std::chrono::milliseconds(FAILURE_WINDOW_MS);
        std::lock_guard<std::mutex> hold(pending->lock);
        pending->ended.emplace_back(ticket, failure);
    }).detach();
    return true;
#endif
}

bool Browser::deliverFailures() {
    // Asked every display tick: with no opener outstanding there is nothing to hear of.
    if (requests_.empty()) return false;
    std::vector<std::pair<std::uint64_t, bool>> ended;
    {
        std::lock_guard<std::mutex> hold(pending_->lock);
        ended.swap(pending_->ended);
    }
    bool any = false;
    for (const auto& [ticket, failure] : ended) {
        auto it = requests_.find(ticket);
        if (it == requests_.end()) continue;
        Request request = std::move(it->second);
        requests_.erase(it);
        if (!failure) continue;
        any = true;
        DebugLog::warn(opener_ + " could not open " + quoteText(request.address));
        fail(request.address, request.failed);
    }
    return any;
}

}  // namespace rt
