#pragma once

#include <memory>
#include <optional>

#include "services/SharingService.h"

namespace rt {

class Container;
class Device;
class Scheduler;
class Stage;
class Trace;

// The sharing bridge of the simulated devices. What is available follows the device profile:
// the iOS profiles have e-mail, the three social services and the generic share, the Android
// profile e-mail and the generic share, the desktop and host profiles no sharing at all. A
// test or script may override each answer. Every call writes a `share.` trace line; an image
// shows as its size ("640x480") or none. An open composer shows as a form on the stage
// ("@stage.composer") until its outcome is reported, by `finishMail` or `finishComposer` or by
// its buttons: `cancelBtn`, `saveBtn` and `sendBtn` for e-mail, `cancelBtn` and `postBtn` for
// a social service. The generic share reports done on the next turn of the clock, as a
// platform's callback comes after the call that asked for it has returned.
class SimulatedSharingService : public SharingService {
  public:
    SimulatedSharingService(Trace& trace, const Device& device, std::weak_ptr<Stage> stage,
                            std::weak_ptr<Scheduler> scheduler)
        : trace_(trace),
          device_(device),
          stage_(std::move(stage)),
          scheduler_(std::move(scheduler)) {}

    bool isSupported() const override;
    void create() override;
    bool isMailAvailable() const override;
    void showMailComposer(const std::string& subject, const std::vector<std::string>& recipients,
                          const std::string& body, bool html, const Image& image) override;
    bool isSocialAvailable(SocialService service) const override;
    void showSocialComposer(SocialService service, const std::string& message, const Image& image,
                            const std::string& link) override;
    bool isGenericShareAvailable() const override;
    void shareGeneric(const std::string& title, const std::string& message, bool flag,
                      const Image& image, double x, double y, std::function<void()> done) override;

    // Overrides of the profile's answers (nullopt: the profile decides).
    struct Availability {
        std::optional<bool> supported, mail, facebook, twitter, sinaWeibo, generic;
    };
    Availability& overrides() { return overrides_; }

    // Reports the outcome of the open e-mail composer or social composer.
    void finishMail(std::string_view type, const std::string& error = "");
    void finishComposer(std::string_view type);

  private:
    bool profileIsIos() const;
    bool profileIsAndroid() const;
    // A composer's button plays one outcome: an e-mail report, or else a composer report.
    struct ComposerButton {
        std::string name, label;
        bool mail;
        std::string_view type;
    };
    void showForm(const std::string& heading, const std::string& text,
                  std::vector<ComposerButton> buttons);
    void closeForm();

    Trace& trace_;
    const Device& device_;
    Availability overrides_;
    std::weak_ptr<Stage> stage_;
    std::weak_ptr<Scheduler> scheduler_;
    std::shared_ptr<Container> form_;
};

}  // namespace rt
