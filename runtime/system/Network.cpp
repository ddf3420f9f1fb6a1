/*
 * Stores a changed state before dispatching, so listeners read the new value.
 */
#include "system/Network.h"

namespace rt {

void Network::setReachable(bool on) {
    if (on == reachable_) return;
    reachable_ = on;
    Event e(Event::NETWORK_CHANGE);
    dispatchEvent(e);
}

}  // namespace rt
