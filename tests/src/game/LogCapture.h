#pragma once

#include "log/DebugLog.h"

// Collects what is written to the debug log, and the warnings, while it lives.
using LogCapture = rt::DebugLog::Capture;
