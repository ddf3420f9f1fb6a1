/*
 * Builds the seven simulated services from the parts of one runtime and hands them out twice: as
 * the separate entries of `Services`, and together as the simulation object.
 */
#include "services/SimulatedServices.h"

namespace rt {

// Each service receives only the parts it uses; all of them write to the same trace.
SimulatedServices::SimulatedServices(const ServiceParts& parts)
    : dialogs(std::make_shared<SimulatedDialogService>(parts.trace, parts.stage)),
      gameCenter(
          std::make_shared<SimulatedGameCenterService>(parts.trace, parts.scheduler, parts.device)),
      gameCircle(std::make_shared<SimulatedGameCircleService>(parts.trace, parts.scheduler)),
      analytics(std::make_shared<SimulatedAnalyticsService>(parts.trace)),
      sharing(std::make_shared<SimulatedSharingService>(parts.trace, parts.device, parts.stage,
                                                        parts.scheduler)),
      notifications(std::make_shared<SimulatedNotificationService>(parts.trace, parts.scheduler,
                                                                   parts.stage)),
      rating(std::make_shared<SimulatedRatingService>(parts.trace, parts.stage)) {}

Services SimulatedServices::make(const ServiceParts& parts) {
    // The entries below are matched by position, so their order must follow the fields of
    // `Services`. The simulation goes last and shares the same service objects, so what a script
    // does through it reaches the game's services.
    auto simulation = std::make_shared<SimulatedServices>(parts);
    return {simulation->dialogs,    simulation->gameCenter,
            simulation->gameCircle, simulation->analytics,
            simulation->sharing,    simulation->notifications,
            simulation->rating,     simulation};
}

}  // namespace rt
