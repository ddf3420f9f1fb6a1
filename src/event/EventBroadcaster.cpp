#include "event/EventBroadcaster.h"

#include <stdexcept>

namespace event {

EventBroadcaster::EventBroadcaster() {
    if (!run().creating) {
        // The first use of the class makes the dispatcher, so this is a second one.
        getIns();
        throw std::runtime_error("EventBroadcaster ins exists already");
    }
}

std::shared_ptr<EventBroadcaster> EventBroadcaster::getInsPtr() {
    auto& state = run();
    if (!state.ins) {
        state.creating = true;
        try {
            state.ins = std::make_shared<EventBroadcaster>();
        } catch (...) {
            state.creating = false;
            throw;
        }
        state.creating = false;
    }
    return state.ins;
}

EventBroadcaster& EventBroadcaster::getIns() {
    return *getInsPtr();
}

}  // namespace event
