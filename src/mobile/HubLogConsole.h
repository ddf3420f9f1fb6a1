#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class TextField;
}  // namespace rt

namespace mobile {

// The hub's one-line on-screen console for diagnostics. Its text field exists from the start,
// so that log() works before the console is shown; every text it is set to also goes to the
// platform's console record.
class HubLogConsole : public std::enable_shared_from_this<HubLogConsole> {
  public:
    HubLogConsole();

    // Replaces the one line with the message, unless the console is frozen. Never fails.
    void log(std::string_view message);
    void log(double message);

    bool frozen() const { return frozen_; }
    void setFrozen(bool v) { frozen_ = v; }

    const std::shared_ptr<rt::TextField>& textField() const { return text_; }

    // Shows the console at `yPos` on the stage and keeps it on top once a second; each call
    // starts one more such tick.
    void createLogUI(int yPos);
    // Puts the frame-rate overlay on top of the stage.
    void devMode();

  private:
    friend class AneGlobal;

    // The keep-on-top tick.
    void logToTop();

    std::shared_ptr<rt::TextField> text_;
    bool shown_ = false;
    bool frozen_ = false;
};

}  // namespace mobile
