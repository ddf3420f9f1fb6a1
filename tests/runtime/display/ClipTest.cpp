/*
 * Drives clips through their timelines and checks which scripts run, which children a frame holds
 * and how keyframes move them. probe() builds a named clip whose scripts append "tag:frame" to a
 * log; child probes can share that log, so one list shows the order across a tree. Tests then move
 * the playhead by goto calls or stage ticks and compare the log or the children. Setting a
 * timeline builds frame 1's children, but its scripts wait for runEntryScripts().
 */
#include <gtest/gtest.h>

#include "display/Clip.h"
#include "display/Shape.h"
#include "display/Stage.h"

namespace {

// Records the order in which frame scripts run across a small tree of clips.
struct Log {
    std::vector<std::string> lines;
};

class Probe : public rt::Clip {
  public:
    // Frames count from 1. Each script reads log_ and tag_ through this when it runs, so it must
    // not run once the probe is gone.
    Probe(std::shared_ptr<Log> log, std::string tag, int frames) : log_(log), tag_(tag) {
        for (int f = 1; f <= frames; ++f)
            addFrameScript(f, [this, f] { log_->lines.push_back(tag_ + ":" + std::to_string(f)); });
    }

  private:
    std::shared_ptr<Log> log_;
    std::string tag_;
};

// A timeline of `frames` frames with children that are placed on frame ranges.
struct ChildOn {
    // Ends up as the created child's name: the plain shapes in the stacking test are found by it
    // though their factory names nothing.
    std::string name;
    // First and last frame, both included: {2, 3} holds the child on frames 2 and 3 and drops it
    // on 4. An empty list still places the child, as with a1.
    std::vector<std::pair<int, int>> ranges;
    // Called again each time the playhead enters a range from outside, so it has to return a new
    // object rather than a kept one.
    std::function<std::shared_ptr<rt::DisplayObject>()> make;
};

std::shared_ptr<rt::Timeline> timeline(int frames, std::vector<ChildOn> children,
                                       std::vector<std::pair<int, std::string>> labels = {}) {
    auto t = std::make_shared<rt::Timeline>();
    t->totalFrames = frames;
    t->labels = std::move(labels);
    for (auto& s : children) {
        rt::Placement p;
        p.name = s.name;
        p.ranges = s.ranges;
        p.create = s.make;
        t->placements.push_back(std::move(p));
    }
    return t;
}

std::shared_ptr<Probe> probe(std::shared_ptr<Log> log, std::string tag, int frames,
                             std::vector<ChildOn> children = {}) {
    auto c = std::make_shared<Probe>(log, tag, frames);
    c->setName(tag);
    c->setTimeline(timeline(frames, std::move(children), {{2, "two"}}));
    return c;
}

TEST(Clip, FrameScriptRunsOnEveryEntryByNumberLabelAndPlayhead) {
    auto log = std::make_shared<Log>();
    auto stage = std::make_shared<rt::Stage>();
    auto c = probe(log, "c", 3);
    stage->addChild(c);
    c->runEntryScripts();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"c:1"}));

    c->gotoAndStop("two");  // runs during the call
    EXPECT_EQ(log->lines.back(), "c:2");
    c->gotoAndStop(2);  // same frame: not entered again
    EXPECT_EQ(log->lines.size(), 2u);
    c->gotoAndPlay(3);
    EXPECT_EQ(log->lines.back(), "c:3");
    stage->tick();  // wraps from the last frame to the first
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(log->lines.back(), "c:1");
    stage->tick();
    EXPECT_EQ(log->lines.back(), "c:2");
    c->stop();
    stage->tick();
    EXPECT_EQ(c->currentFrame(), 2);
    // The five entries are c:1, c:2, c:3, c:1 and c:2; the tick after stop() adds none.
    EXPECT_EQ(log->lines.size(), 5u);
}

TEST(Clip, ParentScriptFirstThenNewChildrenDepthFirstInChildOrder) {
    auto log = std::make_shared<Log>();
    auto root =
        probe(log, "root", 2,
              {{"a",
                {{2, 2}},
                [log] {
                    return probe(log, "a", 1, {{"a1", {}, [log] { return probe(log, "a1", 1); }}});
                }},
               {"b", {{2, 2}}, [log] { return probe(log, "b", 1); }}});
    root->runEntryScripts();
    log->lines.clear();
    root->gotoAndStop(2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"root:2", "a:1", "a1:1", "b:1"}));
    ASSERT_NE(root->getChildByName("a"), nullptr);
    EXPECT_EQ(root->getChildIndex(*root->getChildByName("a")), 0);
    EXPECT_EQ(root->getChildIndex(*root->getChildByName("b")), 1);
}

TEST(Clip, RangeChildrenAreCreatedAnewOnEntryAndRemovedWithRemovedFromStage) {
    auto log = std::make_shared<Log>();
    int created = 0;
    auto stage = std::make_shared<rt::Stage>();
    auto root = probe(log, "root", 4, {{"kid", {{2, 3}}, [&created, log] {
                                            ++created;
                                            return probe(log, "kid", 1);
                                        }}});
    stage->addChild(root);
    root->runEntryScripts();
    EXPECT_EQ(root->getChildByName("kid"), nullptr);

    root->gotoAndStop(2);
    auto first = root->getChildByName("kid");
    ASSERT_NE(first, nullptr);
    int removed = 0;
    first->addEventListener(rt::Event::REMOVED_FROM_STAGE, [&removed](rt::Event&) { ++removed; });
    root->gotoAndStop(3);  // same range: same instance
    EXPECT_EQ(root->getChildByName("kid"), first);
    root->gotoAndStop(4);
    EXPECT_EQ(root->getChildByName("kid"), nullptr);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(first->parent(), nullptr);
    root->gotoAndStop(2);
    EXPECT_NE(root->getChildByName("kid"), first);
    // Entering at 2 creates one and coming back from 4 creates another; the step from 2 to 3 stays
    // in the range and creates none.
    EXPECT_EQ(created, 2);
}

// The names of a container's children, bottom to top.
std::vector<std::string> namesOf(const rt::Container& c) {
    std::vector<std::string> names;
    for (auto& k : c.children()) names.push_back(k->name());
    return names;
}

// A child placed anew goes just above the topmost child of an earlier placement, wherever
// code moved that one; children added by code stay above the placed ones.
TEST(Clip, PlacedChildrenStackInPlacementOrderAcrossFrames) {
    auto log = std::make_shared<Log>();
    auto make = [] { return std::make_shared<rt::Shape>(); };
    auto stage = std::make_shared<rt::Stage>();
    // On frame 1 only a, c and d are due; d leaves on 2 and returns on 3, where it must go above c
    // and below e.
    auto root = probe(log, "root", 4,
                      {{"a", {{1, 4}}, make},
                       {"b", {{2, 3}}, make},
                       {"c", {{1, 4}}, make},
                       {"d", {{1, 1}, {3, 4}}, make},
                       {"e", {{2, 4}}, make}});
    stage->addChild(root);
    auto code = std::make_shared<rt::Shape>();
    code->setName("x");
    root->addChild(code);
    using Names = std::vector<std::string>;
    EXPECT_EQ(namesOf(*root), (Names{"a", "c", "d", "x"}));
    const std::pair<int, Names> steps[] = {
        {2, {"a", "b", "c", "e", "x"}},
        {3, {"a", "b", "c", "d", "e", "x"}},
        {4, {"a", "c", "d", "e", "x"}},
    };
    for (const auto& [frame, names] : steps) {
        root->gotoAndStop(frame);
        EXPECT_EQ(namesOf(*root), names) << "frame " << frame;
    }
    // Code moves a placed child to the top: what is placed after it goes above it.
    root->setChildIndex(*root->getChildByName("a"), root->numChildren() - 1);
    // The order is c, d, e, x, a before this jump. Frame 2 drops d and creates b, whose only
    // earlier placement is a, so b lands above a and even above x.
    root->gotoAndStop(2);
    EXPECT_EQ(namesOf(*root), (Names{"c", "e", "x", "a", "b"}));
}

// A clip of thousands of named children is built in its placement order (each placement's
// place is kept as the frame is built, not searched for).
TEST(Clip, AClipOfThousandsOfChildrenIsBuiltInOrder) {
    constexpr int kChildren = 4000;
    std::vector<ChildOn> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(
            {"k" + std::to_string(i), {{1, 2}}, [] { return std::make_shared<rt::Shape>(); }});
    auto log = std::make_shared<Log>();
    auto root = probe(log, "root", 3, std::move(children));
    ASSERT_EQ(root->numChildren(), kChildren);
    for (int i = 0; i < kChildren; i += 997)
        EXPECT_EQ(root->getChildAt(i)->name(), "k" + std::to_string(i));
    root->gotoAndStop(3);
    EXPECT_EQ(root->numChildren(), 0);
    root->gotoAndStop(1);
    EXPECT_EQ(root->getChildAt(kChildren - 1)->name(), "k" + std::to_string(kChildren - 1));
}

TEST(Clip, ScriptThatLeavesTheFrameSkipsTheScriptsOfChildrenItRemoved) {
    auto log = std::make_shared<Log>();
    auto root = probe(log, "root", 3, {{"kid", {{2, 2}}, [log] { return probe(log, "kid", 1); }}});
    // Takes the place of the probe's own script for frame 2, as the log holds root:2 just once.
    root->addFrameScript(2, [&] {
        log->lines.push_back("root:2");
        // Jumps while the entry to frame 2 is still under way: root:3 is logged inside this call
        // and kid is removed before its turn, so kid:1 never appears.
        root->gotoAndStop(3);
    });
    root->runEntryScripts();
    log->lines.clear();
    root->gotoAndStop(2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"root:2", "root:3"}));
    EXPECT_EQ(root->getChildByName("kid"), nullptr);
}

TEST(Clip, KeyframesInterpolateLinearlyAndHoldOutsideTheKeys) {
    auto t = std::make_shared<rt::Timeline>();
    t->totalFrames = 5;
    rt::Placement p;
    p.name = "dot";
    p.create = [] { return std::make_shared<rt::Shape>(); };
    rt::KeyFrame k2, k4;
    k2.frame = 2;
    k2.x = 0;
    k2.alpha = 0;
    k4.frame = 4;
    k4.x = 100;
    k4.alpha = 1;
    p.keys = {k2, k4};
    t->placements.push_back(p);
    auto clip = std::make_shared<rt::Clip>();
    clip->setTimeline(t);
    // Fetched on frame 1: with no ranges given, the dot is placed from the start, and this one
    // instance is checked through all the jumps.
    auto dot = clip->getChildByName("dot");
    struct Case {
        int frame;
        double x, alpha;
    };
    // Frame 3 is halfway between the keys: (3 - 2) / (4 - 2) = 0.5, giving x 50 and alpha 0.5.
    // Frame 1 takes the first key's values and frame 5 keeps the last key's.
    for (auto [frame, x, alpha] :
         {Case{1, 0, 0}, Case{3, 50, 0.5}, Case{4, 100, 1}, Case{5, 100, 1}}) {
        clip->gotoAndStop(frame);
        EXPECT_DOUBLE_EQ(dot->x(), x) << "frame " << frame;
        EXPECT_DOUBLE_EQ(dot->alpha(), alpha) << "frame " << frame;
    }
}

TEST(Clip, UnknownLabelAndOutOfRangeFrames) {
    auto log = std::make_shared<Log>();
    auto c = probe(log, "c", 3);
    c->runEntryScripts();
    // A label that is not found leaves the playhead alone, while numbers are clamped to 1..3: 99
    // goes to 3 and 0 to 1.
    c->gotoAndStop("nowhere");
    EXPECT_EQ(c->currentFrame(), 1);
    c->gotoAndStop(99);
    EXPECT_EQ(c->currentFrame(), 3);
    c->gotoAndStop(0);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(c->currentLabel(), "");
    c->gotoAndStop(3);
    // currentLabel() gives the latest label at or before the frame, so "two" on frame 2 still
    // counts on 3; currentFrameLabel() wants one on the very frame.
    EXPECT_EQ(c->currentLabel(), "two");
    EXPECT_EQ(c->currentFrameLabel(), "");
}

}  // namespace
