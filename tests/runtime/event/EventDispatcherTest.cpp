/*
 * Exercises subscription, removal and bubbling on the event dispatcher by sending events through
 * it and counting what the listeners saw. The first tests work on a bare dispatcher: a pair of
 * object and method names a subscription, and a listener's lifetime follows how it was added. Two
 * tests change the dispatcher from inside a running dispatch. The last builds a three-level
 * display tree and logs target and current target as an event climbs it.
 */
#include <gtest/gtest.h>

#include "display/Container.h"
#include "event/EventDispatcher.h"

namespace {

struct Counter {
    // The two handlers add 1 and 100, so the total tells which ran and how often: 101 is one call
    // of each, while a doubled subscription of onEvent would give 102.
    int hits = 0;
    std::vector<std::string> seen;
    void onEvent(rt::Event& e) {
        ++hits;
        seen.push_back(e.type());
    }
    void other(rt::Event&) { hits += 100; }
};

TEST(EventDispatcher, SamePairTwiceIsOneSubscriptionAndRemovesByPair) {
    auto d = std::make_shared<rt::EventDispatcher>();
    auto c = std::make_shared<Counter>();
    d->addEventListener("ping", c, &Counter::onEvent);
    d->addEventListener("ping", c, &Counter::onEvent);
    d->addEventListener("ping", c, &Counter::other);
    rt::Event e("ping");
    d->dispatchEvent(e);
    EXPECT_EQ(c->hits, 101);

    d->removeEventListener("ping", c, &Counter::onEvent);
    EXPECT_TRUE(d->hasEventListener("ping"));
    EXPECT_FALSE(d->hasListener("ping", c.get(), &Counter::onEvent));
    d->removeEventListener("ping", c, &Counter::other);
    EXPECT_FALSE(d->hasEventListener("ping"));
    d->dispatchEvent(e);
    EXPECT_EQ(c->hits, 101);
}

TEST(EventDispatcher, WeakListenerLapsesStrongOneKeepsItsObject) {
    auto d = std::make_shared<rt::EventDispatcher>();
    auto weak = std::make_shared<Counter>();
    auto strong = std::make_shared<Counter>();
    // Weak references watch both objects without owning them, so after the resets below only the
    // dispatcher can still be keeping one alive.
    std::weak_ptr<Counter> weakRef = weak, strongRef = strong;
    d->addEventListener("ping", weak, &Counter::onEvent, rt::Ref::Weak);
    d->addEventListener("ping", strong, &Counter::onEvent, rt::Ref::Strong);
    weak.reset();
    strong.reset();
    EXPECT_TRUE(weakRef.expired());
    ASSERT_FALSE(strongRef.expired());
    rt::Event e("ping");
    d->dispatchEvent(e);
    EXPECT_EQ(strongRef.lock()->hits, 1);
}

struct SelfRemover {
    // Being an owner of the dispatcher it is subscribed to, this object could form a cycle with
    // it; the test drops this pointer at its end.
    std::shared_ptr<rt::EventDispatcher> d;
    std::shared_ptr<Counter> victim;
    int hits = 0;
    void onEvent(rt::Event&) {
        ++hits;
        d->removeEventListener("ping", this, &SelfRemover::onEvent);
        d->removeEventListener("ping", victim, &Counter::onEvent);
    }
};

TEST(EventDispatcher, ListenerRemovingItselfAndAnotherDuringDispatch) {
    auto d = std::make_shared<rt::EventDispatcher>();
    auto r = std::make_shared<SelfRemover>();
    r->d = d;
    r->victim = std::make_shared<Counter>();
    d->addEventListener("ping", r, &SelfRemover::onEvent);
    d->addEventListener("ping", r->victim, &Counter::onEvent);
    rt::Event e("ping");
    d->dispatchEvent(e);
    d->dispatchEvent(e);
    EXPECT_EQ(r->hits, 1);
    // The victim was subscribed after the remover, so it loses its turn even in the dispatch that
    // was already under way.
    EXPECT_EQ(r->victim->hits, 0);
    r->d.reset();
}

TEST(EventDispatcher, ListenerDroppingTheLastOwnerOfTheDispatcherIsSafe) {
    auto holder = std::make_shared<std::shared_ptr<rt::EventDispatcher>>(
        std::make_shared<rt::EventDispatcher>());
    int after = 0;
    (*holder)->addEventListener("ping", [holder](rt::Event&) { holder->reset(); });
    (*holder)->addEventListener("ping", [&after](rt::Event&) { ++after; });
    rt::Event e("ping");
    auto d = *holder;
    std::weak_ptr<rt::EventDispatcher> w = d;
    d.reset();
    // The temporary from lock() owns the dispatcher until this statement ends. The first listener
    // empties the holder in mid-dispatch, the second still runs, and the dispatcher is gone by the
    // next line.
    w.lock()->dispatchEvent(e);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(w.expired());
}

TEST(EventDispatcher, ClosureWithOwnerLapsesWithIt) {
    auto d = std::make_shared<rt::EventDispatcher>();
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    d->addEventListener(
        "ping", [&calls](rt::Event&) { ++calls; }, owner);
    rt::Event e("ping");
    d->dispatchEvent(e);
    owner.reset();
    d->dispatchEvent(e);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d->hasEventListener("ping"));
}

TEST(EventDispatcher, BubblesWithTargetAndCurrentTarget) {
    auto root = std::make_shared<rt::Container>();
    auto mid = std::make_shared<rt::Container>();
    auto leaf = std::make_shared<rt::Container>();
    root->setName("root");
    mid->setName("mid");
    leaf->setName("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    for (auto node : {root, mid, leaf}) {
        node->addEventListener("poke", [&log](rt::Event& e) {
            auto t = std::dynamic_pointer_cast<rt::DisplayObject>(e.target());
            auto c = std::dynamic_pointer_cast<rt::DisplayObject>(e.currentTarget());
            log.push_back(t->name() + "@" + c->name());
        });
    }
    rt::Event bubbling("poke", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf", "leaf@mid", "leaf@root"}));

    log.clear();
    // Added after mid's logging listener, so mid still logs the event before it is stopped; root,
    // the next step up, gets nothing.
    mid->addEventListener("poke", [](rt::Event& e) { e.stopPropagation(); });
    rt::Event again("poke", true);
    leaf->dispatchEvent(again);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf", "leaf@mid"}));

    log.clear();
    rt::Event flat("poke", false);
    leaf->dispatchEvent(flat);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf"}));
}

}  // namespace
