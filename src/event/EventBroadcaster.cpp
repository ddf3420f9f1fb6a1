#include "event/EventBroadcaster.h"

#include <stdexcept>

namespace event {

EventBroadcaster::EventBroadcaster() {
    if (!_creating) {
        // The first use of the class makes the dispatcher, so this is a second one.
        getIns();
        throw std::runtime_error("EventBroadcaster ins exists already");
    }
}

std::shared_ptr<EventBroadcaster> EventBroadcaster::getInsPtr() {
    if (!_ins) {
        _creating = true;
        try {
            _ins = std::make_shared<EventBroadcaster>();
        } catch (...) {
            _creating = false;
            throw;
        }
        _creating = false;
    }
    return _ins;
}

EventBroadcaster& EventBroadcaster::getIns() {
    return *getInsPtr();
}

}  // namespace event
