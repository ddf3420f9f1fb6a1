#pragma once

namespace rt {
class Library;
}

namespace mayday {

// Gives the scene engine's symbols their classes: Game, Cursor, Hint, the three arrows,
// the hit-area clip scene01 (HitAreaClip), the sparkle and the inventory bar with its icons and
// badges.
void registerSceneClasses(rt::Library& library);

}  // namespace mayday
