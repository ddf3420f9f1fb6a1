#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
}  // namespace rt

namespace mobile {

class DeviceProfile;
class HubLogConsole;

// The quit dialog the Back key opens, and the start of the native dialog service.
class QuitDialog : public std::enable_shared_from_this<QuitDialog> {
  public:
    QuitDialog(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console);

    // Asks the user whether to quit ("確認退出遊戲？" for Chinese, else "Are you sure to quit
    // game?"); only this dialog's OK broadcasts GlobalEvent::QUIT.
    void quitGameDialog();
    // Starts the native dialog service, on the first call only.
    void runDialogServer();

  private:
    void show(const std::string& title);
    void onClosed(rt::Event& closed);

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<HubLogConsole> console_;
    // The quit dialogs open now, by the tickets the dialog service gave them: an alert closing
    // with its first button must not quit.
    std::vector<std::uint64_t> openTickets_;
    bool closedHeard_ = false;
    bool serverRun_ = false;
};

}  // namespace mobile
