#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "log/Trace.h"

namespace rt {

// Opens an address in the external browser. Every call writes `browser.open "ADDRESS"
// "WINDOW"`; with launching on (a window build) the opener program also starts, given the
// address as one argument: no shell ever sees it.
//
// An open fails when the opener cannot start, or when it ends with a failure soon after
// (xdg-open finding no browser). Failures are reported on the game's thread: one that is
// known at once during open, a later one from deliverFailures, which the display tick calls.
class Browser {
  public:
    using FailureHandler = std::function<void(const std::string& address)>;
    // An opener that ends later than this has opened the page: a browser run in its place
    // that ends with an error long after is no failure to open.
    static constexpr int FAILURE_WINDOW_MS = 10000;

    explicit Browser(Trace& trace);

    void setLaunching(bool on) { launching_ = on; }
    bool launching() const { return launching_; }
    // The program that opens addresses (default "xdg-open"), looked up on PATH.
    void setOpener(std::string program) { opener_ = std::move(program); }
    // The platform's own answer to every failed open (the game shows a notice).
    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // Returns whether the opener was started (false headless, or when it could not start).
    // `failed` and then the failure handler run when the open fails, at once or later.
    bool open(const std::string& address, const std::string& window,
              std::function<void()> failed = {});
    // Reports the opens that failed since the last call; true when there was one.
    bool deliverFailures();
    // Whether an opener started by this browser has not been heard of yet.
    bool awaiting() const { return !requests_.empty(); }

  private:
    struct Pending;
    struct Request {
        std::string address;
        std::function<void()> failed;
    };
    void fail(const std::string& address, const std::function<void()>& failed);

    Trace& trace_;
    bool launching_ = false;
    std::string opener_ = "xdg-open";
    FailureHandler onFailure_;
    // The opens whose opener runs, by ticket; touched on the game's thread only.
    std::map<std::uint64_t, Request> requests_;
    std::uint64_t nextTicket_ = 1;
    std::shared_ptr<Pending> pending_;
};

}  // namespace rt
