/*
 * Ties symbol names of the art library to the C++ classes that stand behind them, one registration
 * a symbol. The text is the name the art uses, and the template argument is the class.
 */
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

namespace mayday {

void registerSceneClasses(rt::Library& library) {
    library.registerClass<game::Game>("Game");
    library.registerClass<game::Cursor>("Cursor");
    library.registerClass<game::Hint>("Hint");
    library.registerClass<clips::BackViewButton>("BackViewButton");
    library.registerClass<clips::LeftViewButton>("LeftViewButton");
    library.registerClass<clips::RightViewButton>("RightViewButton");
    // The one symbol here whose name differs from its class. The text has to follow the art, while
    // the C++ class can be renamed freely.
    library.registerClass<clips::HitAreaClip>("scene01");
    library.registerClass<gui::ControlPanel>("ControlPanel");
    library.registerClass<gui::ItemIcon>("ItemIcon");
    library.registerClass<gui::ItemIconCount>("ItemIconCount");
    library.registerClass<game::SparkleEffect>("SparkleEffect");
}

}  // namespace mayday
