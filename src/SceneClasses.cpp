#include "SceneClasses.h"

#include "art/Library.h"
#include "clips/BackViewButton.h"
#include "clips/HitAreaClip.h"
#include "clips/LeftViewButton.h"
#include "clips/RightViewButton.h"
#include "game/Cursor.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "game/SparkleEffect.h"
#include "gui/ControlPanel.h"
#include "gui/ItemIcon.h"
#include "gui/ItemIconCount.h"

namespace game {

void registerSceneClasses(rt::Library& library) {
    library.registerClass<Game>("Game");
    library.registerClass<clips::Cursor>("Cursor");
    library.registerClass<clips::Hint>("Hint");
    library.registerClass<clips::BackViewButton>("BackViewButton");
    library.registerClass<clips::LeftViewButton>("LeftViewButton");
    library.registerClass<clips::RightViewButton>("RightViewButton");
    library.registerClass<clips::HitAreaClip>("scene01");
    library.registerClass<gui::ControlPanel>("ControlPanel");
    library.registerClass<mayday::ItemIcon>("ItemIcon");
    library.registerClass<mayday::ItemIconCount>("ItemIconCount");
    library.registerClass<mayday::SparkleEffect>("SparkleEffect");
}

}  // namespace game
