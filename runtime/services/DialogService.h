#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "event/EventDispatcher.h"

namespace rt {

// A dialog closed with one of its buttons: the id it was opened with, the chosen button's
// position in its list as text ("0" for the first), and the ticket its opening returned, so
// that a listener can tell its own dialogs from others opened with the same id.
class DialogClosedEvent : public Event {
  public:
    static constexpr std::string_view CLOSED = "dialogClosed";
    static constexpr std::string_view CANCELLED = "dialogCancelled";
    DialogClosedEvent(std::string_view type, int id, std::string button, std::uint64_t ticket)
        : Event(type), id(id), button(std::move(button)), ticket(ticket) {}
    int id;
    std::string button;
    std::uint64_t ticket;
};

// The native dialog service: multiple-choice dialogs and one-button alerts. Closing one
// reports CLOSED (an alert may report CANCELLED instead) to the service's listeners.
class DialogService : public EventDispatcher {
  public:
    // Starts the native side; throws std::runtime_error when it cannot.
    virtual void start() = 0;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    // Open a dialog; each returns the ticket its closing report carries.
    virtual std::uint64_t showMultipleChoice(int id, const std::string& title,
                                             const std::string& message,
                                             const std::vector<std::string>& buttons) = 0;
    virtual std::uint64_t showAlert(int id, const std::string& title, const std::string& message,
                                    const std::string& button) = 0;
};

}  // namespace rt
