/*
 * Checks what a library makes of an art directory: the kind of a symbol, the tree of display
 * objects it becomes, and the progress reported while loading. The fixture gives each of its tests
 * a library of its own with the art already loaded; a test then builds or creates a symbol, finds
 * children by name and compares places, bounds and hits with the art's own numbers. Building only
 * makes the tree, while creating also runs first-frame scripts, which the counter in KnobClip
 * shows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Runtime.h"
#include "art/Library.h"
#include "display/Pointer.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "services/SimulatedServices.h"

namespace {

const std::filesystem::path kArt = std::filesystem::path(MAYDAY_FIXTURES) / "art";

// A class attached to the Knob symbol: counts the runs of its first frame's script.
class KnobClip : public rt::Clip {
  public:
    KnobClip() {
        addFrameScript(1, [this] { ++entered; });
    }
    int entered = 0;
};

struct LibraryFixture : ::testing::Test {
    rt::Library lib;
    void SetUp() override { lib.load(kArt); }

    // Gives null when the object is null or no container, so lookups can be nested and only the
    // last result needs checking.
    template <class T = rt::DisplayObject>
    static std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& o,
                                    const std::string& name) {
        auto c = std::dynamic_pointer_cast<rt::Container>(o);
        return c ? c->child<T>(name) : nullptr;
    }
    // Lists children in index order, with "-" for one without a name, so that a comparison also
    // shows where unnamed art sits.
    static std::vector<std::string> names(const rt::Container& c) {
        std::vector<std::string> out;
        for (auto& k : c.children()) out.push_back(k->name().empty() ? "-" : k->name());
        return out;
    }
};

// Allows a small error, since bounds taken through turns and scales need not come out as exact
// doubles.
void expectRect(rt::Rect got, rt::Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
    EXPECT_NEAR(got.width, want.width, 1e-6);
    EXPECT_NEAR(got.height, want.height, 1e-6);
}

TEST_F(LibraryFixture, SymbolsAndKinds) {
    EXPECT_EQ(lib.kindOf("Door"), rt::SymbolKind::Clip);
    EXPECT_EQ(lib.kindOf("Panel"), rt::SymbolKind::Container);
    EXPECT_EQ(lib.kindOf("Badge"), rt::SymbolKind::Picture);
    EXPECT_EQ(lib.kindOf("Chime"), rt::SymbolKind::Sound);
    EXPECT_EQ(lib.kindOf("Nothing"), rt::SymbolKind::None);
    EXPECT_FALSE(lib.hasSymbol("Nothing"));
    // Paths compare element by element, not by the file they reach, so the expected one is
    // normalized first.
    EXPECT_EQ(lib.soundFile("Chime"), (kArt / "chime.ogg").lexically_normal());
    EXPECT_THROW(lib.build("Nothing"), rt::ArtError);
    EXPECT_THROW(lib.soundFile("Door"), rt::ArtError);
}

TEST_F(LibraryFixture, TimelineFramesLabelsAndNamedChildren) {
    auto door = std::dynamic_pointer_cast<rt::Clip>(lib.create("Door"));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->totalFrames(), 2);
    EXPECT_EQ(door->labels(), (std::vector<std::pair<int, std::string>>{{1, "shut"}, {2, "open"}}));
    // Frame 1: the backdrop, the leaf, the caption, the knob, the run of two frame-1 squares.
    EXPECT_EQ(names(*door), (std::vector<std::string>{"-", "leaf", "caption", "knob", "-"}));
    auto leaf = child<rt::Clip>(door, "leaf");
    ASSERT_TRUE(leaf);
    EXPECT_DOUBLE_EQ(leaf->x(), 100);
    EXPECT_DOUBLE_EQ(leaf->y(), 50);
    auto handle = leaf->child<rt::Clip>("handle");
    ASSERT_TRUE(handle);
    EXPECT_DOUBLE_EQ(handle->x(), 10);
    // In outermost coordinates: the leaf's 100 and the handle's 10 put its middle at x = 110,
    // halfway from 106 to 114.
    expectRect(handle->boundsIn(nullptr), {106, 46, 8, 8});

    door->gotoAndStop("open");
    EXPECT_EQ(names(*door), (std::vector<std::string>{"-", "leaf", "light", "caption", "knob"}));
    auto light = child(door, "light");
    ASSERT_TRUE(light);
    EXPECT_DOUBLE_EQ(light->alpha(), 0.5);  // its key on frame 2
    // Compares pointers: it must be the same object, not an equal new one, or state set on it
    // would be lost between frames.
    EXPECT_EQ(child(door, "leaf"), leaf);   // stays across frames

    door->gotoAndStop(1);
    EXPECT_FALSE(child(door, "light"));
    // Frame 2 has five children as well, so with the light gone this count means the run of
    // squares is back.
    EXPECT_EQ(door->numChildren(), 5);
}

TEST_F(LibraryFixture, InstancesLandWhereTheirTransformPutsThem) {
    // The art is already loaded here: registering has to come before the build, not before the
    // load.
    lib.registerClass<KnobClip>("Knob");
    auto door = lib.build("Door");
    auto knob = child<KnobClip>(door, "knob");
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->entered, 0);  // built, no script run yet
    EXPECT_DOUBLE_EQ(knob->x(), 30);
    EXPECT_DOUBLE_EQ(knob->y(), 40);
    EXPECT_DOUBLE_EQ(knob->scaleX(), 2);
    EXPECT_DOUBLE_EQ(knob->scaleY(), 2);
    EXPECT_NEAR(knob->rotation(), 90, 1e-9);
    // The bar from (0,-1) to (4,1) turned down and doubled.
    expectRect(knob->boundsIn(nullptr), {28, 40, 4, 8});
    // Turned by 90 degrees and doubled, (x, y) lands on (30 - 2y, 40 + 2x), so the bar covers x 28
    // to 32 and y 40 to 48. The first point is inside, the second just above, the third just to
    // the right.
    EXPECT_TRUE(knob->hitTestPoint(30, 46));
    EXPECT_FALSE(knob->hitTestPoint(30, 39));
    EXPECT_FALSE(knob->hitTestPoint(33, 46));

    auto created = lib.create("Door");
    EXPECT_EQ(child<KnobClip>(created, "knob")->entered, 1);

    // Inside a container (through an Inkscape layer, which names nothing and moves by 5).
    auto panel = lib.create("Panel");
    ASSERT_FALSE(std::dynamic_pointer_cast<rt::Clip>(panel));
    auto dial = child<KnobClip>(panel, "dial");
    ASSERT_TRUE(dial);
    EXPECT_DOUBLE_EQ(dial->x(), 25);
    EXPECT_DOUBLE_EQ(dial->y(), 15);
    EXPECT_EQ(dial->entered, 1);
    expectRect(panel->localBounds(), {5, 0, 50, 30});
}

TEST_F(LibraryFixture, ClickOnTheRingHitsItAndItsHoleShowsTheBase) {
    auto stage = std::make_shared<rt::Stage>();
    rt::Pointer pointer(stage);
    auto target = lib.create("Target");
    stage->addChild(target);
    std::vector<std::string> clicks;
    // Listens on the parent, so clicks on its children arrive by bubbling and the event's target
    // tells which child was hit.
    target->addEventListener(rt::Event::CLICK, [&](rt::Event& e) {
        clicks.push_back(std::dynamic_pointer_cast<rt::DisplayObject>(e.target())->name());
    });
    auto ring = child<rt::Container>(child(target, "outer"), "ring");
    ASSERT_TRUE(ring);
    int ringClicks = 0;
    ring->addEventListener(rt::Event::CLICK, [&](rt::Event&) { ++ringClicks; });
    auto click = [&](double x, double y) {
        pointer.moveTo(x, y);
        pointer.press();
        pointer.release();
    };
    click(25, 25);  // on the ring
    click(50, 50);  // its hole, inside its bounds
    click(90, 90);  // beside it
    EXPECT_EQ(clicks, (std::vector<std::string>{"ring", "base", "base"}));
    // The click in the hole must not reach the ring's own listener, though it falls within the
    // ring's bounds.
    EXPECT_EQ(ringClicks, 1);
    expectRect(ring->boundsIn(nullptr), {20, 20, 60, 60});
    EXPECT_FALSE(ring->hitTestPoint(50, 50));
    EXPECT_TRUE(ring->hitTestPoint(50, 25));
}

TEST_F(LibraryFixture, NamedTextBecomesATextField) {
    auto door = lib.build("Door");
    auto caption = child<rt::TextField>(door, "caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Exit");
    EXPECT_DOUBLE_EQ(caption->format().size, 12);
    EXPECT_TRUE(caption->format().bold);
    EXPECT_EQ(caption->format().color, 0xfff4ead2u);
    EXPECT_EQ(caption->format().align, rt::TextFormat::Align::Center);
    EXPECT_EQ(caption->format().font, "Liberation Sans");
    // Centred on its anchor, its first baseline on the text's y.
    EXPECT_DOUBLE_EQ(caption->x(), 100);
    // 0.905 * 12 is 10.86, so y comes to 82.14.
    EXPECT_NEAR(caption->y(), 95 - 2 - 0.905 * 12, 1e-9);
    // The origin lies half the width to the left: a field 40 wide would have originX -20.
    EXPECT_NEAR(caption->originX() + caption->fieldWidth() / 2, 0, 1e-9);
}

TEST_F(LibraryFixture, ClassesWithoutArtAndRuntimeReach) {
    lib.registerClass<KnobClip>("Ghost");
    EXPECT_EQ(lib.kindOf("Ghost"), rt::SymbolKind::Clip);
    auto ghost = lib.create<KnobClip>("Ghost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->numChildren(), 0);
    // Even with no art behind it, the clip has a first frame whose script runs on creation.
    EXPECT_EQ(ghost->entered, 1);

    auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
    runtime->library().load(kArt);
    auto door = runtime->library().create("Door");
    EXPECT_EQ(door->runtime(), runtime);
    // Nested children must reach the runtime too, not just the root that was asked for.
    EXPECT_EQ(child(door, "leaf")->runtime(), runtime);
}

TEST(LibraryLoad, ReportsProgressByFile) {
    std::uint64_t total = 0;
    int files = 0;
    // The expected total comes from the disk, so each file put beside the manifest must be one the
    // library loads, or the sums below differ.
    for (auto& e : std::filesystem::directory_iterator(kArt))
        if (e.path().filename() != "manifest.toml") {
            total += e.file_size();
            ++files;
        }
    rt::Library lib;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    lib.load(kArt, [&](std::uint64_t done, std::uint64_t all) { calls.emplace_back(done, all); });
    EXPECT_EQ(lib.totalBytes(), total);
    ASSERT_EQ(static_cast<int>(calls.size()), files + 1);  // once before, once per file
    EXPECT_EQ(calls.front().first, 0u);
    for (std::size_t i = 1; i < calls.size(); ++i) {
        // Strictly greater, so an empty file among the art would fail here.
        EXPECT_GT(calls[i].first, calls[i - 1].first);
        EXPECT_EQ(calls[i].second, total);
    }
    EXPECT_EQ(calls.back().first, total);

    // Stepwise, the same.
    rt::Library steps;
    steps.beginLoad(kArt);
    int n = 0;
    while (steps.loadNext()) ++n;
    // The call that loads the last file already returns false, so the loop counts one less: with
    // three files it sees true, true, false and n is 2.
    EXPECT_EQ(n, files - 1);
    EXPECT_TRUE(steps.loaded());
    EXPECT_EQ(steps.bytesLoaded(), total);
    EXPECT_TRUE(steps.hasSymbol("Door"));
}

}  // namespace
