/*
 * Keeps one ordered list of listeners for all event types and runs those that match an event.
 * Method and closure subscriptions both end up as a Listener whose call returns false once the
 * object behind it is gone. Removal goes through erase, which marks the entry so that a dispatch
 * already under way skips it. The listenersChanged hook runs after the list has been updated, so
 * it sees the new state.
 */
#include "event/EventDispatcher.h"

#include <algorithm>

namespace rt {

void EventDispatcher::add(std::string type, const void* object, std::string method,
                          std::function<bool(Event&)> call, std::shared_ptr<void> keep) {
    // A repeated pair leaves the first subscription as it was, including its reference:
    // subscribing weakly and then strongly stays weak.
    if (find(type, object, method)) return;
    // Must be read before the push, after which the type always has a listener.
    bool first = !hasEventListener(type);
    auto l = std::make_shared<Listener>();
    l->type = std::move(type);
    l->object = object;
    l->method = std::move(method);
    l->call = std::move(call);
    l->keep = std::move(keep);
    l->id = nextId_++;
    listeners_.push_back(l);
    if (first) listenersChanged(l->type);
}

ListenerId EventDispatcher::addEventListener(std::string_view type, std::function<void(Event&)> fn,
                                             std::weak_ptr<const void> owner) {
    // An empty owner counts as expired, so a closure given none runs without the check.
    bool guarded = !owner.expired();
    auto call = [fn = std::move(fn), owner, guarded](Event& e) {
        std::shared_ptr<const void> hold;
        if (guarded) {
            // Held until fn returns, so the owner cannot be destroyed in the middle of its own
            // listener.
            hold = owner.lock();
            if (!hold) return false;
        }
        fn(e);
        return true;
    };
    bool first = !hasEventListener(type);
    auto l = std::make_shared<Listener>();
    l->type = std::string(type);
    l->call = std::move(call);
    l->id = nextId_++;
    ListenerId id = l->id;
    listeners_.push_back(l);
    if (first) listenersChanged(type);
    return id;
}

void EventDispatcher::erase(std::size_t index) {
    // This reference outlives the list entry, whose mark and type are still needed below.
    auto l = listeners_[index];
    l->removed = true;
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!hasEventListener(l->type)) listenersChanged(l->type);
}

void EventDispatcher::remove(std::string_view type, const void* object, const std::string& method) {
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto& l = *listeners_[i];
        // Closures are stored with a null object, so a null argument must not match them.
        if (l.type == type && l.object == object && l.method == method && object) {
            erase(i);
            return;
        }
    }
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]->id == id) {
            erase(i);
            return;
        }
    }
}

const EventDispatcher::Listener* EventDispatcher::find(std::string_view type, const void* object,
                                                       const std::string& method) const {
    if (!object) return nullptr;
    for (auto& l : listeners_)
        if (l->type == type && l->object == object && l->method == method) return l.get();
    return nullptr;
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](auto& l) { return l->type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
    // Listeners added during the dispatch wait for the next event. The shared references also keep
    // a running closure alive if it removes itself.
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (auto& l : listeners_)
        if (l->type == event.type()) snapshot.push_back(l);
    if (snapshot.empty()) return;
    // Keep this object alive while its listeners run: one of them may drop the last owner.
    auto self = weak_from_this().lock();
    setCurrentTarget(event, self);
    for (auto& l : snapshot) {
        // If listener A removes B while both are in the snapshot, B is not called.
        if (l->removed) continue;
        if (!l->call(event)) {
            // The object behind a weak listener is gone: the subscription lapses.
            auto it = std::find(listeners_.begin(), listeners_.end(), l);
            // Looked up again because earlier listeners may have shifted the positions in the
            // list.
            if (it != listeners_.end()) erase(static_cast<std::size_t>(it - listeners_.begin()));
        }
    }
}

// Covers this object only; going on to ancestors is left to overrides, which can call
// invokeListeners for each one while the target stays the same.
bool EventDispatcher::dispatchEvent(Event& event) {
    auto self = weak_from_this().lock();
    setTarget(event, self);
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

}  // namespace rt
