#pragma once

namespace rt {
class Library;
}

namespace game {

// Gives the scene engine's symbols their classes: Game, Cursor, Hint, the three arrows and
// scene01.
void registerSceneClasses(rt::Library& library);

}  // namespace game
