#pragma once

#include <memory>
#include <vector>

#include "services/DialogService.h"

namespace rt {

class Stage;
class Container;
class Trace;

// The dialog service of the simulated devices: every call writes a `dialog.` trace line; an
// open dialog is a modal layer on the stage ("@stage.dialog": a dimmed cover, the title, the
// message and one button per label) until it is closed by a click on a button or by
// closeTopmost (the script command `dialog N`).
class SimulatedDialogService : public DialogService {
  public:
    SimulatedDialogService(Trace& trace, std::weak_ptr<Stage> stage)
        : trace_(trace), stage_(std::move(stage)) {}

    void start() override;
    bool isSupported() const override { return true; }
    std::string version() const override { return "1.0 (simulated)"; }
    std::uint64_t showMultipleChoice(int id, const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons) override;
    std::uint64_t showAlert(int id, const std::string& title, const std::string& message,
                            const std::string& button) override;

    // How many dialogs are open.
    std::size_t openCount() const { return open_.size(); }
    // The stage index of the lowest open dialog, where what may not cover a dialog (an ad)
    // goes in; -1 when none is open on the stage.
    int lowestLayerIndex() const;
    // Closes the topmost dialog with the button at `position`; false when no dialog is open
    // or it has no such button.
    bool closeTopmost(int position);

  private:
    struct Open {
        int id;
        std::uint64_t ticket;
        std::vector<std::string> buttons;
        std::shared_ptr<Container> layer;
    };
    std::uint64_t open(int id, const std::string& title, const std::string& message,
                       std::vector<std::string> buttons);
    void close(std::uint64_t ticket, int position);
    std::shared_ptr<Container> makeLayer(std::uint64_t ticket, const std::string& title,
                                         const std::string& message,
                                         const std::vector<std::string>& buttons);

    Trace& trace_;
    std::weak_ptr<Stage> stage_;
    std::vector<Open> open_;
    std::uint64_t nextTicket_ = 1;
};

}  // namespace rt
