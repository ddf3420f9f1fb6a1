#pragma once

#include "event/EventDispatcher.h"

namespace rt {

// Whether the network is reachable. A change reports NETWORK_CHANGE to the listeners (the
// reachability monitors).
class Network : public EventDispatcher {
  public:
    bool reachable() const { return reachable_; }
    void setReachable(bool on);

  private:
    bool reachable_ = true;
};

}  // namespace rt
