#pragma once

#include <memory>
#include <string>

namespace rt {
class Clip;
class Event;
struct Raster;
}  // namespace rt

namespace mobile {

class DeviceProfile;
class HubLogConsole;

// Sharing and engagement: the share icons panel and its targets, the one-button alerts, the
// rating prompt, the daily notification, the store pages and the save-image button.
class Sharing : public std::enable_shared_from_this<Sharing> {
  public:
    Sharing(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console);

    // The share icons panel (symbol `ShareIcons`), or an empty clip where sharing is not
    // supported; the caller places it. The stage is captured for sharing 2 s later.
    std::shared_ptr<rt::Clip> addShareIcons(const std::string& appURL);
    void sendGenericMessageWithImage();
    // A one-button alert with the text as its title.
    void invokeDialog(const std::string& text);
    void initRateApp(const std::string& appId);
    void rateApp();
    // Schedules the daily notification with the text as its title (replacing any pending).
    void sendLocalNotification(const std::string& text);
    // Opens a store page of the maker's apps: `account` chooses on every system but iOS,
    // `iosAccount` on iOS; a key without a page opens nothing.
    void moreGames(const std::string& account, const std::string& iosAccount);
    // The save-image button, made on the first call.
    std::shared_ptr<rt::Clip> getSaveImgBtn();
    void enableSaveImage(const std::shared_ptr<rt::Clip>& button);
    void SaveImageToCameraRoll();
    // The last capture of the stage for sharing (null before the first), and the app link.
    const std::shared_ptr<const rt::Raster>& shareImage() const { return image_; }
    const std::string& appUrlToShare() const { return appUrl_; }

  private:
    void captureShareImage();
    void shareIconsHandler(rt::Event& e);
    void shareImageEmail();
    void shareFacebook();
    void shareTwitter();
    void shareSinaWeibo();
    void onMailEvent(rt::Event& e);
    void onShareEvent(rt::Event& e);
    void dialog_dialogCancelledHandler(rt::Event& e);
    void log(const std::string& line);

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<HubLogConsole> console_;
    std::string appUrl_;
    std::shared_ptr<const rt::Raster> image_;
    std::shared_ptr<rt::Clip> saveButton_;
    bool notificationsStarted_ = false;
    bool sharingHeard_ = false;
    bool dialogCancelHeard_ = false;
    bool ratingHeard_ = false;
};

}  // namespace mobile
