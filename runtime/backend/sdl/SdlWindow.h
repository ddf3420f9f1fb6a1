#pragma once

#include <functional>
#include <string>

#include "backend/Backend.h"

namespace rt {

class Runtime;

struct WindowOptions {
    int width = 640;
    int height = 480;
    bool fullscreen = false;
    std::string title = "Mayday";
    // Where F12 writes screenshots (empty: the user's pictures folder).
    std::string screenshotDir;
    // Runs once per loop pass on the game thread, after the events and the clock (for
    // backends that report from other threads).
    std::function<void()> onPass;
};

// Empty when a window can be opened: a video driver that shows something (the one
// SDL_VIDEODRIVER names, else x11 or wayland) reaches a display. Otherwise why not.
std::string windowUnavailable();

// Runs the game in a real window until it is closed or the game exits: events become pointer,
// touch, key, activation and exiting reports; the scheduler runs on the real clock; the stage is
// drawn straight into the window surface and only the dirty rectangles are presented.
// Returns the process exit status (0, or 1 when no window can be opened).
int runWindow(Runtime& runtime, const WindowOptions& options);

// For a run that a script drives: opens the window and returns the pacer for the script
// runner (called before the clock moves to a time; it presents the frame and waits for real
// time to get there). The window stays open as long as the pacer lives. Empty, with a message
// on standard error, when no window opens. Closing the window asks the app to exit.
std::function<void(double time)> openScriptWindow(Runtime& runtime, const WindowOptions& options);

}  // namespace rt
