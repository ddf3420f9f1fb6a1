#pragma once

// The native ad services the hub's ad operations call, and what their declarations use.
#include <optional>
#include <utility>
#include <vector>

#include "services/AdRotation.h"
#include "services/AdsMogo.h"
#include "services/Reachability.h"
#include "time/Timer.h"
