// A window shows the drawn cursor at the pointer between display ticks: the renderer draws the
// placed sprite there, redrawing only where it was and where it goes, and leaves the object
// where the game put it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "support/Images.h"

namespace {

constexpr std::uint32_t grey = 0xff808080, red = 0xffff0000;

std::shared_ptr<rt::Shape> rect(double x, double y, double w, double h, std::uint32_t argb) {
    return std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(rt::Rect{x, y, w, h}, argb));
}

struct Surface : rendertest::Surface {
    Surface() : rendertest::Surface(640, 480) {}
    bool sameAs(const Surface& o) const { return support::differenceOf(s, o.s).pixels == 0; }
};

struct Scene {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> cursor = std::make_shared<rt::Container>();
    Scene() {
        stage->addChild(rect(0, 0, 640, 480, grey));
        // The cursor's art around its origin, as a drawn pointer's hot spot.
        cursor->addChild(rect(-2, -2, 12, 12, red));
        cursor->setPosition(100, 100);
        stage->addChild(cursor);
    }
};

int area(const std::vector<rt::PixelRect>& rects) {
    int a = 0;
    for (auto& r : rects) a += r.width * r.height;
    return a;
}

TEST(SpritePlacement, TheCursorShowsAtThePointerUntilCleared) {
    Scene scene;
    Surface target;
    rt::Renderer renderer;
    renderer.render(*scene.stage, target.s);
    ASSERT_EQ(target.at(104, 104), red);

    renderer.placeSprite(scene.cursor, {300, 200});
    auto dirty = renderer.render(*scene.stage, target.s);
    EXPECT_EQ(target.at(304, 204), red);
    EXPECT_EQ(target.at(104, 104), grey);
    EXPECT_EQ(scene.cursor->x(), 100);
    EXPECT_EQ(scene.cursor->y(), 100);
    // The old and the new place only, each the art and a margin.
    EXPECT_GT(area(dirty), 0);
    EXPECT_LE(area(dirty), 2 * 16 * 16);
    EXPECT_TRUE(renderer.render(*scene.stage, target.s).empty()) << "the same place again";

    // What a whole redraw with the cursor really there shows.
    Surface expected;
    scene.cursor->setPosition(300, 200);
    rt::Renderer whole;
    whole.render(*scene.stage, expected.s);
    scene.cursor->setPosition(100, 100);
    renderer.render(*scene.stage, target.s);
    EXPECT_TRUE(target.sameAs(expected));

    // At the tick the game's own placement takes over.
    renderer.clearSprite();
    renderer.render(*scene.stage, target.s);
    EXPECT_EQ(target.at(104, 104), red);
    EXPECT_EQ(target.at(304, 204), grey);
}

TEST(SpritePlacement, OnlyThePlacedObjectMoves) {
    Scene scene;
    auto other = rect(0, 0, 10, 10, red);
    other->setPosition(400, 50);
    scene.stage->addChild(other);
    Surface target;
    rt::Renderer renderer;
    renderer.render(*scene.stage, target.s);
    renderer.placeSprite(scene.cursor, {200, 300});
    renderer.render(*scene.stage, target.s);
    EXPECT_EQ(target.at(404, 54), red);
    EXPECT_EQ(target.at(204, 304), red);
    // A sprite that is gone is no longer placed.
    scene.stage->removeChild(*scene.cursor);
    scene.cursor.reset();
    renderer.render(*scene.stage, target.s);
    EXPECT_EQ(target.at(204, 304), grey);
    EXPECT_EQ(target.at(404, 54), red);
}

}  // namespace
