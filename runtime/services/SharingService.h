#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "event/EventDispatcher.h"

namespace rt {

struct Raster;

// The e-mail composer's outcome; a failure carries the composer's error message.
class MailEvent : public Event {
  public:
    static constexpr std::string_view CANCELLED = "mailCancelled";
    static constexpr std::string_view FAILED = "mailFailed";
    static constexpr std::string_view SAVED = "mailSaved";
    static constexpr std::string_view SENT = "mailSent";
    explicit MailEvent(std::string_view type, std::string error = "")
        : Event(type), error(std::move(error)) {}
    std::string error;
};

// A social composer's outcome.
class ComposerEvent : public Event {
  public:
    static constexpr std::string_view CANCELLED = "composerCancelled";
    static constexpr std::string_view FINISHED = "composerFinished";
    explicit ComposerEvent(std::string_view type) : Event(type) {}
};

enum class SocialService { Facebook, Twitter, SinaWeibo };
std::string_view socialServiceName(SocialService s);

// The social sharing bridge: the e-mail composer, the social composers and the system's
// generic share. Images are captures of the stage, or null for none.
class SharingService : public EventDispatcher {
  public:
    using Image = std::shared_ptr<const Raster>;

    virtual bool isSupported() const = 0;
    virtual void create() = 0;
    virtual bool isMailAvailable() const = 0;
    virtual void showMailComposer(const std::string& subject,
                                  const std::vector<std::string>& recipients,
                                  const std::string& body, bool html, const Image& image) = 0;
    virtual bool isSocialAvailable(SocialService service) const = 0;
    virtual void showSocialComposer(SocialService service, const std::string& message,
                                    const Image& image, const std::string& link) = 0;
    virtual bool isGenericShareAvailable() const = 0;
    // `done` runs when the system reports the share done.
    virtual void shareGeneric(const std::string& title, const std::string& message, bool flag,
                              const Image& image, double x, double y,
                              std::function<void()> done) = 0;
};

}  // namespace rt
