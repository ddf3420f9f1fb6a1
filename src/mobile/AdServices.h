#pragma once

// The native ad services the hub's ad operations call, and what their declarations use.
#include <optional>
#include <utility>
#include <vector>

#include "ads/AdBackends.h"
#include "ads/AdRotation.h"
#include "ads/AdsMogo.h"
#include "ads/Reachability.h"
#include "time/Timer.h"

namespace rt {
class Container;
}  // namespace rt
