// The hotspots of the shipped views as a player meets them: a pick-up's sparkle bursts over
// the item, and a click anywhere on an item takes, in its holes and gaps too.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "display/Pointer.h"
#include "game/SparkleEffect.h"
#include "src/scenario/ShipFixture.h"

namespace {

using mayday::GameAPI;
using mayday::InventoryAPI;

// Every pick-up of the ship, with the frame of its view that binds it.
struct PickUp {
    const char* view;
    const char* hotspot;
    int frame;
};
const std::vector<PickUp> kPickUps = {
    {"view_01", "itemRingPump", 1},       {"view_02", "itemMagneticPatch", 2},
    {"view_03", "itemHose", 1},           {"view_03", "itemSafeCode", 1},
    {"view_04", "itemLever", 1},          {"view_05", "itemMicrophone", 1},
    {"view_06", "itemWires", 1},          {"view_06", "itemInsulatingTape", 1},
    {"view_09", "itemRadioFrequency", 2},
};

struct ShipHotspotTest : ShipFixture {
    // Shows the view on the given frame (whose script binds that frame's hotspots).
    void showView(const std::string& name, int frame) {
        auto v = view<rt::Clip>(name);
        ASSERT_TRUE(v) << name;
        if (v->currentFrame() != frame) v->gotoAndStop(frame);
        GameAPI::playView(name);
        play("tick 1\n");
    }
    static std::shared_ptr<rt::Container> spot(const std::string& v, const std::string& name) {
        return std::dynamic_pointer_cast<rt::Container>(part(v, name));
    }
    static std::vector<std::shared_ptr<game::SparkleEffect>> sparkles(const rt::Container& v) {
        std::vector<std::shared_ptr<game::SparkleEffect>> out;
        for (auto& c : v.children())
            if (auto s = std::dynamic_pointer_cast<game::SparkleEffect>(c)) out.push_back(s);
        return out;
    }
};

// The sparkle is placed by the hotspot's "mcHit": its square's centre falls on the middle of
// the item, inside the hotspot's bounds on the stage, never at the view's corner.
TEST_F(ShipHotspotTest, APickUpsSparkleBurstsOverTheItem) {
    toGame();
    std::set<std::string> listed;
    for (const auto& p : kPickUps) {
        SCOPED_TRACE(std::string(p.view) + "." + p.hotspot);
        listed.insert(p.hotspot);
        showView(p.view, p.frame);
        auto s = spot(p.view, p.hotspot);
        ASSERT_TRUE(s);
        auto hit = s->getChildByName("mcHit");
        ASSERT_TRUE(hit) << "the hotspot has no mcHit";
        const rt::Rect bounds = s->boundsIn(nullptr);
        const rt::Rect area = hit->boundsIn(nullptr);
        auto v = view<rt::Clip>(p.view);
        const auto before = sparkles(*v).size();
        click("game.views." + std::string(p.view) + "." + p.hotspot);
        EXPECT_TRUE(InventoryAPI::hasItem(p.hotspot));
        auto after = sparkles(*v);
        ASSERT_EQ(after.size(), before + 1);
        const double half = game::SparkleEffect::SIZE / 2;
        const rt::Point centre = after.back()->localToGlobal({half, half});
        EXPECT_TRUE(bounds.contains(centre))
            << "centre " << centre.x << ", " << centre.y << " outside " << bounds.x << ", "
            << bounds.y << " " << bounds.width << " x " << bounds.height;
        EXPECT_NEAR(centre.x, area.x + area.width / 2, 1);
        EXPECT_NEAR(centre.y, area.y + area.height / 2, 1);
    }
    // The table holds every pick-up the views have.
    for (int i = 1; i <= 9; ++i) {
        auto v = view<rt::Clip>("view_0" + std::to_string(i));
        ASSERT_TRUE(v);
        for (auto& c : v->children()) {
            if (c->name().rfind("item", 0) != 0) continue;
            EXPECT_TRUE(listed.count(c->name())) << c->name() << " is not in the table";
        }
    }
}

// Points inside an item as a player sees it, where its art has a hole or a gap or where it is
// drawn, and a click there picks the item up.
struct Inside {
    const char* view;
    const char* hotspot;
    rt::Point at;
    bool drawn;  // whether the item's art covers the point
    const char* what;
};

void PrintTo(const Inside& p, std::ostream* os) {
    *os << p.view << "." << p.hotspot << " at " << p.at.x << ", " << p.at.y << " (" << p.what
        << ")";
}

class ShipHotspotPointTest : public ShipHotspotTest,
                             public ::testing::WithParamInterface<Inside> {};

TEST_P(ShipHotspotPointTest, TakesTheClick) {
    const Inside& p = GetParam();
    SCOPED_TRACE(p.what);
    toGame();
    showView(p.view, 1);
    auto s = spot(p.view, p.hotspot);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->hitTestPoint(p.at.x, p.at.y, true), p.drawn);
    EXPECT_EQ(runtime->pointer().targetAt(p.at), s);
    play("click " + std::to_string(p.at.x) + " " + std::to_string(p.at.y) + "\n");
    EXPECT_TRUE(InventoryAPI::hasItem(p.hotspot));
    EXPECT_FALSE(s->visible());
}

std::string pointName(const ::testing::TestParamInfo<Inside>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    HolesAndGaps, ShipHotspotPointTest,
    ::testing::Values(
        Inside{"view_03", "itemHose", {148, 332}, false, "the coiled hose's hole"},
        Inside{"view_06", "itemWires", {347, 195}, false, "a gap between the wires"},
        Inside{"view_06", "itemWires", {361, 207}, false, "the blue wire's loop"},
        Inside{"view_06", "itemInsulatingTape", {405, 281}, true, "the tape's middle"},
        Inside{"view_04", "itemLever", {170, 352}, false, "under the lever's shaft"},
        Inside{"view_01", "itemRingPump", {163, 311}, false, "the notch between pump and handle"},
        Inside{
            "view_05", "itemMicrophone", {136, 353}, false, "between the microphone and its cord"}),
    pointName);

}  // namespace
