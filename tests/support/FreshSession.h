#pragma once

#include <optional>

#include "Session.h"
#include "log/DebugLog.h"

namespace support {

// A new run's state, current while this lives: the registries, the inventory, the bar, the
// services hub and the broadcaster as a new run has them. What the old state writes to the
// debug log as it goes is part of no test.
class FreshSession {
  public:
    FreshSession() = default;
    FreshSession(const FreshSession&) = delete;
    FreshSession& operator=(const FreshSession&) = delete;
    ~FreshSession() {
        rt::DebugLog::Capture quiet;
        session_.reset();
    }

  private:
    std::optional<mayday::Session> session_{std::in_place};
};

}  // namespace support
