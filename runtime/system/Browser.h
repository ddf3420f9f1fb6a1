#pragma once

#include <string>

#include "system/Trace.h"

namespace rt {

// Opens an address in the external browser. Every call writes `browser.open "ADDRESS"
// "WINDOW"`; with launching on (a window build) the opener program also starts, given the
// address as one argument: no shell ever sees it.
class Browser {
  public:
    explicit Browser(Trace& trace) : trace_(trace) {}

    void setLaunching(bool on) { launching_ = on; }
    bool launching() const { return launching_; }
    // The program that opens addresses (default "xdg-open"), looked up on PATH.
    void setOpener(std::string program) { opener_ = std::move(program); }

    // Returns whether the opener was started (false headless, or when it could not start).
    bool open(const std::string& address, const std::string& window);

  private:
    Trace& trace_;
    bool launching_ = false;
    std::string opener_ = "xdg-open";
};

}  // namespace rt
