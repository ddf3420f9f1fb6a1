#pragma once

#include <memory>

#include "event/EventDispatcher.h"

namespace event {

// The one dispatcher of a run (mayday::Session): clients listen on it for GlobalEvent types and
// dispatch GlobalEvents through it; listeners run inside the dispatch. getIns() makes it on first
// use; constructing another throws "EventBroadcaster ins exists already".
class EventBroadcaster : public rt::EventDispatcher {
  public:
    EventBroadcaster();

    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::shared_ptr<EventBroadcaster> ins;
        bool creating = false;
    };

    static EventBroadcaster& getIns();
    static std::shared_ptr<EventBroadcaster> getInsPtr();
    // Drops the dispatcher with its listeners, for a new run; only the game's start calls it.
    static void resetForNewRun() { run().ins.reset(); }

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();
};

}  // namespace event
