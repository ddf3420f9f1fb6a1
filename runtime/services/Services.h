#pragma once

#include <functional>
#include <memory>

#include "services/AnalyticsService.h"
#include "services/DialogService.h"
#include "services/GameCenterService.h"
#include "services/GameCircleService.h"
#include "services/NotificationService.h"
#include "services/RatingService.h"
#include "services/SharingService.h"

namespace rt {

class Device;
class Scheduler;
class SimulatedServices;
class Stage;
class Trace;

// What a platform's services may hold on to while they are made: the runtime's trace and
// device description (which outlive them) and its clock and stage (held weakly).
struct ServiceParts {
    Trace& trace;
    std::weak_ptr<Scheduler> scheduler;
    std::weak_ptr<Stage> stage;
    const Device& device;
};

// The native services of the platform the game runs on, each behind its interface: the game
// reaches them through these only, so that a platform's own can stand in for the simulated
// ones.
struct Services {
    std::shared_ptr<DialogService> dialogs;
    std::shared_ptr<GameCenterService> gameCenter;
    std::shared_ptr<GameCircleService> gameCircle;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<SharingService> sharing;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<RatingService> rating;
    // The same services as the simulated devices' when they are those, for scripts and tests
    // to play the player's part; null when a platform's own stand behind the interfaces.
    std::shared_ptr<SimulatedServices> simulation;
};

// Makes the services, given the parts of the runtime they may hold on to. Whoever builds the
// runtime picks it.
using ServiceMaker = std::function<Services(const ServiceParts&)>;

}  // namespace rt
