#pragma once

struct SDL_Window;

namespace rt {

// The window's size as the display server has it (X11: the server's own figure), into w and
// h; false when the driver cannot tell more than SDL does. Apart from the window code, since
// the X11 headers define names (None, Status) that clash with ours.
bool realWindowSize(SDL_Window* window, int& w, int& h);

}  // namespace rt
