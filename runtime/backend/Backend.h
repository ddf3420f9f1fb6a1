#pragma once

// The backends drive the game from outside (a window, a script); the game reaches the platform
// through the runtime only. Their headers compile only where the backend target is linked.
#ifndef MAYDAY_BACKEND
#error "backend headers are for the programs that link mayday_backend, not for game code"
#endif
