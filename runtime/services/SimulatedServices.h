#pragma once

#include <memory>

#include "services/Services.h"
#include "services/SimulatedAnalyticsService.h"
#include "services/SimulatedDialogService.h"
#include "services/SimulatedGameCenterService.h"
#include "services/SimulatedGameCircleService.h"
#include "services/SimulatedNotificationService.h"
#include "services/SimulatedRatingService.h"
#include "services/SimulatedSharingService.h"

namespace rt {

// The services of the simulated devices, made together for one runtime. The game holds them
// as their interfaces; what the platform or the player would do (close a dialog, answer the
// rating prompt, make sign-in fail) scripts and tests do through these.
class SimulatedServices {
  public:
    explicit SimulatedServices(const ServiceParts& parts);

    // The ServiceMaker of the simulated devices: every program here runs on them.
    static Services make(const ServiceParts& parts);

    std::shared_ptr<SimulatedDialogService> dialogs;
    std::shared_ptr<SimulatedGameCenterService> gameCenter;
    std::shared_ptr<SimulatedGameCircleService> gameCircle;
    std::shared_ptr<SimulatedAnalyticsService> analytics;
    std::shared_ptr<SimulatedSharingService> sharing;
    std::shared_ptr<SimulatedNotificationService> notifications;
    std::shared_ptr<SimulatedRatingService> rating;
};

}  // namespace rt
