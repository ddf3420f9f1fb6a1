#pragma once

// The native ad services the hub's ad operations call, and what their declarations use.
#include <optional>
#include <utility>
#include <vector>

#include "services/AdBackends.h"
#include "services/AdRotation.h"
#include "services/AdsMogo.h"
#include "services/Reachability.h"
#include "time/Timer.h"

namespace rt {
class Container;
}  // namespace rt
