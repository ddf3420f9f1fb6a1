#pragma once

// The native ad services the hub's ad operations call.
#include "services/AdRotation.h"
