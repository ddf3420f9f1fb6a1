/*
 * Checks how an object subscribes its own methods to events and when its construction hook runs.
 * Both depend on a shared pointer owning the object: a listener is tied to it through a weak
 * reference, and the hook and frame script note whether they could obtain one. Events are
 * dispatched straight at the object, with no stage or pointer involved.
 */
#include "display/DisplayObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/Library.h"
#include "display/Clip.h"
#include "event/Event.h"

namespace {

// Counts its own clicks and notes what it could reference when the hook ran.
class Counter : public rt::Clip {
  public:
    Counter() {
        // Only the script's body asks for the shared pointer, because in the constructor itself
        // there is none to find.
        addFrameScript(1, [this] { scriptSawItself = sharedAs<Counter>() != nullptr; });
    }
    void onClick(rt::Event&) { ++clicks; }
    void onOther(rt::Event&) { ++others; }

    int clicks = 0;
    int others = 0;
    int ownedCalls = 0;
    bool ownedSawItself = false;
    bool scriptSawItself = false;

  protected:
    void owned() override {
        ++ownedCalls;
        ownedSawItself = sharedAs<Counter>() != nullptr;
    }
};

void click(rt::DisplayObject& target) {
    rt::Event e(rt::Event::CLICK);
    target.dispatchEvent(e);
}

TEST(Listen, BindsTheObjectAndKeepsTheObjectMethodIdentity) {
    auto counter = std::make_shared<Counter>();
    EXPECT_TRUE(counter->listen(rt::Event::CLICK, &Counter::onClick));
    EXPECT_TRUE(counter->listen(rt::Event::CLICK, &Counter::onClick));  // the same pair: one
    EXPECT_TRUE(counter->listen(rt::Event::CLICK, &Counter::onOther));  // another method: two
    click(*counter);
    // One dispatch, one count: subscribing onClick twice left a single listener, while onOther has
    // its own.
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->others, 1);
    EXPECT_TRUE(counter->hasListener(rt::Event::CLICK, counter.get(), &Counter::onClick));

    // Removed by the same pair, however it was subscribed.
    counter->removeEventListener(rt::Event::CLICK, counter.get(), &Counter::onClick);
    counter->unlisten(rt::Event::CLICK, &Counter::onOther);
    click(*counter);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->others, 1);
    EXPECT_FALSE(counter->hasEventListener(rt::Event::CLICK));
}

TEST(Listen, HoldsTheObjectWeaklyAndNeedsAnOwner) {
    std::weak_ptr<Counter> weak;
    {
        auto counter = std::make_shared<Counter>();
        counter->listen(rt::Event::CLICK, &Counter::onClick);
        weak = counter;
    }
    EXPECT_TRUE(weak.expired()) << "its own listener must not keep it alive";

    // On the stack no shared pointer owns the object, so there is nothing to refer to weakly:
    // listen reports false and leaves no listener behind.
    Counter unowned;
    EXPECT_FALSE(unowned.listen(rt::Event::CLICK, &Counter::onClick));
    EXPECT_FALSE(unowned.hasEventListener(rt::Event::CLICK));
}

TEST(OwnedHook, TheLibraryCallsItOnceBeforeTheFirstFrameScript) {
    rt::Library library;
    library.registerClass<Counter>("Counter");
    auto built = std::dynamic_pointer_cast<Counter>(library.create("Counter"));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->ownedCalls, 1);
    EXPECT_TRUE(built->ownedSawItself);
    // True only if frame 1's script has already run, so create returns an object past its entry
    // scripts.
    EXPECT_TRUE(built->scriptSawItself);
    // Finishing a second time is harmless to the count: the hook runs once per object, whoever
    // asks first.
    built->finishConstruction();
    EXPECT_EQ(built->ownedCalls, 1);

    // Made in code, the hook waits for its maker.
    auto plain = std::make_shared<Counter>();
    EXPECT_EQ(plain->ownedCalls, 0);
    plain->finishConstruction();
    EXPECT_EQ(plain->ownedCalls, 1);
}

}  // namespace
