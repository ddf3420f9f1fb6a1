/*
 * Builds a list of symbol names from a library that has the scene classes registered but no art
 * loaded, and checks the C++ class of each object that comes out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneClasses.h"
#include "art/Library.h"
#include "clips/BackViewButton.h"
#include "clips/HitAreaClip.h"
#include "clips/LeftViewButton.h"
#include "clips/RightViewButton.h"
#include "game/Cursor.h"
#include "game/Game.h"
#include "game/Hint.h"

namespace {

template <class T>
bool is(const std::shared_ptr<rt::DisplayObject>& o) {
    // A null pointer casts to null, so a symbol that built nothing fails its check instead of
    // crashing. Classes derived from T pass too.
    return std::dynamic_pointer_cast<T>(o) != nullptr;
}

TEST(SceneClasses, EverySymbolIsBuiltAsItsClass) {
    rt::Library library;
    mayday::registerSceneClasses(library);
    struct Case {
        const char* symbol;
        std::function<bool(const std::shared_ptr<rt::DisplayObject>&)> check;
    } cases[] = {
        {"Game", is<game::Game>},
        {"Cursor", is<game::Cursor>},
        {"Hint", is<game::Hint>},
        {"BackViewButton", is<clips::BackViewButton>},
        {"LeftViewButton", is<clips::LeftViewButton>},
        {"RightViewButton", is<clips::RightViewButton>},
        {"scene01", is<clips::HitAreaClip>},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_TRUE(c.check(library.build(c.symbol)));
    }
    // A game clip made by the library is the game instance.
    auto made = library.build("Game");
    // Compares pointers: the build itself must set the instance, as nothing else here does.
    EXPECT_EQ(game::Game::instance(), made);
}

}  // namespace
