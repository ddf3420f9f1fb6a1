#pragma once

namespace rt {
class Library;
}  // namespace rt

namespace mayday {

// Attaches the behaviour of the shell's symbols: the root, the preloader, the intro, the
// game-over clip, the screen and menu controls and the mute control.
void registerShellClasses(rt::Library& library);

}  // namespace mayday
