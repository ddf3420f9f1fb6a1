#pragma once

#include <memory>

#include "event/EventDispatcher.h"

namespace event {

// The one app-wide dispatcher: clients listen on it for GlobalEvent types and dispatch
// GlobalEvents through it; listeners run inside the dispatch. getIns() makes it on first use;
// constructing another throws "EventBroadcaster ins exists already".
class EventBroadcaster : public rt::EventDispatcher {
  public:
    EventBroadcaster();

    static EventBroadcaster& getIns();
    static std::shared_ptr<EventBroadcaster> getInsPtr();
    // Drops the dispatcher with its listeners, for a new run; only the game's start calls it.
    static void resetForNewRun() { _ins.reset(); }

  private:
    static inline std::shared_ptr<EventBroadcaster> _ins;
    static inline bool _creating = false;
};

}  // namespace event
