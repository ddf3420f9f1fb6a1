/*
 * Assembles the runtime and drives its display tick. The constructor makes the parts that need no
 * services, then create adds the services, checks them, and links in the parts that need the
 * finished object. Callbacks handed to the parts hold weak pointers, so a part kept alive
 * elsewhere does not keep the others alive through them.
 */
#include "Runtime.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "media/HeadlessMixer.h"
#include "render/CapturedArt.h"

namespace rt {

// Members are initialised in the header's order, not this list's: stage_ must stay declared before
// pointer_, and trace_ before mouse_ and app_.
Runtime::Runtime()
    : stage_(std::make_shared<Stage>()),
      scheduler_(std::make_shared<Scheduler>()),
      pointer_(stage_),
      mouse_(trace_),
      app_(std::make_shared<App>(trace_, stage_)),
      browser_(trace_),
      network_(std::make_shared<Network>()) {}

std::shared_ptr<Runtime> Runtime::create(const ServiceMaker& makeServices) {
    auto r = std::shared_ptr<Runtime>(new Runtime());
    // The maker runs before the mixer, overlay and notice exist, so it is given only the parts
    // that do. With an empty maker every service stays null and the check below throws, naming
    // "dialog" first.
    if (makeServices)
        r->services_ = makeServices(ServiceParts{r->trace_, r->scheduler_, r->stage_, r->device_});
    const Services& s = r->services_;
    for (auto [present, name] : {std::pair{bool(s.dialogs), "dialog"},
                                 {bool(s.gameCenter), "Game Center"},
                                 {bool(s.gameCircle), "GameCircle"},
                                 {bool(s.analytics), "analytics"},
                                 {bool(s.sharing), "sharing"},
                                 {bool(s.notifications), "notification"},
                                 {bool(s.rating), "rating"}})
        if (!present)
            throw std::invalid_argument(std::string("the runtime was given no ") + name +
                                        " service");
    r->stage_->setRuntime(r);
    r->library_.setRuntime(r);
    r->mixer_ = std::make_shared<HeadlessMixer>(r->trace_, r->scheduler_);
    r->fpsOverlay_ = std::make_unique<FpsOverlay>(r->stage_, r->scheduler_);
    r->notice_ = std::make_shared<StageNotice>(r->stage_, r->scheduler_);
    std::weak_ptr<StageNotice> notice = r->notice_;
    r->browser_.setFailureHandler([notice](const std::string&) {
        if (auto n = notice.lock()) n->show(NO_BROWSER_NOTICE);
    });
    std::weak_ptr<Stage> stage = r->stage_;
    r->capture_.setRenderer([stage](int fd, int w, int h) {
        auto s = stage.lock();
        return s && writePng(*s, w, h, fd);
    });
    return r;
}

void Runtime::startTicks() {
    std::weak_ptr<Stage> stage = stage_;
    // The runtime owns the scheduler, so a strong pointer in its callback could keep both alive
    // for ever.
    std::weak_ptr<Runtime> self = weak_from_this();
    scheduler_->startTicks(
        [self] {
            if (auto r = self.lock()) r->tick();
        },
        [stage] {
            auto s = stage.lock();
            return s ? s->frameRate() : 24.0;
        });
}

void Runtime::tick() {
    // An opener that ended with a failure since the last tick is heard of here, on the game's
    // thread.
    browser().deliverFailures();
    stage_->tick();
    pointer_.refresh();
}

}  // namespace rt
