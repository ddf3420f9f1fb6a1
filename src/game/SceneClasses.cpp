/*
 * Ties seven symbol names to C++ types in one pass over the library it is given and keeps no state
 * of its own. The names are plain strings, so renaming a type does not change its key here.
 */
#include "game/SceneClasses.h"

#include "art/Library.h"
#include "clips/BackViewButton.h"
#include "clips/Cursor.h"
#include "clips/Hint.h"
#include "clips/LeftViewButton.h"
#include "clips/RightViewButton.h"
#include "clips/scene01.h"
#include "game/Game.h"

namespace game {

void registerSceneClasses(rt::Library& library) {
    library.registerClass<Game>("Game");
    library.registerClass<clips::Cursor>("Cursor");
    library.registerClass<clips::Hint>("Hint");
    library.registerClass<clips::BackViewButton>("BackViewButton");
    library.registerClass<clips::LeftViewButton>("LeftViewButton");
    library.registerClass<clips::RightViewButton>("RightViewButton");
    library.registerClass<clips::scene01>("scene01");
}

}  // namespace game
