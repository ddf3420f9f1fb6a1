#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "event/Event.h"

namespace rt {

// How a listener refers to the object whose method it calls. A weak listener never keeps
// that object alive and lapses with it; a strong one owns a reference. A strong reference to
// the dispatcher itself would never be released, so it is always held weakly.
enum class Ref { Weak, Strong };

using ListenerId = std::uint64_t;

// Listeners are identified by (object, method): subscribing the same pair twice leaves one
// subscription, and the same pair removes it. Closures are identified by the id they return.
// Adding or removing listeners during a dispatch is safe: the dispatch works on a snapshot and
// skips listeners removed meanwhile.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
  public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    template <class T, class E>
    void addEventListener(std::string_view type, const std::shared_ptr<T>& object,
                          void (T::*method)(E&), Ref ref = Ref::Weak) {
        static_assert(std::is_base_of_v<Event, E>);
        if (!object) return;
        std::weak_ptr<T> weak = object;
        auto call = [weak, method](Event& e) {
            auto self = weak.lock();
            if (!self) return false;
            if constexpr (std::is_same_v<E, Event>) {
                ((*self).*method)(e);
            } else {
                if (auto* typed = dynamic_cast<E*>(&e)) ((*self).*method)(*typed);
            }
            return true;
        };
        std::shared_ptr<void> keep;
        if (ref == Ref::Strong && !sameObject(object)) keep = object;
        add(std::string(type), object.get(), methodKey(method), std::move(call), std::move(keep));
    }

    template <class T, class E>
    void removeEventListener(std::string_view type, const T* object, void (T::*method)(E&)) {
        remove(type, object, methodKey(method));
    }
    template <class T, class E>
    void removeEventListener(std::string_view type, const std::shared_ptr<T>& object,
                             void (T::*method)(E&)) {
        remove(type, object.get(), methodKey(method));
    }

    template <class T, class E>
    bool hasListener(std::string_view type, const T* object, void (T::*method)(E&)) const {
        return find(type, object, methodKey(method)) != nullptr;
    }

    // A closure listener. With an owner, it lapses when the owner is gone.
    ListenerId addEventListener(std::string_view type, std::function<void(Event&)> fn,
                                std::weak_ptr<const void> owner = {});
    void removeEventListener(ListenerId id);

    bool hasEventListener(std::string_view type) const;
    // Runs this object's listeners, then (for a bubbling event on a display object) those of
    // its ancestors. Returns false when a listener prevented the default.
    virtual bool dispatchEvent(Event& event);

  protected:
    // Runs this object's own listeners of the event's type, as its current target.
    void invokeListeners(Event& event);
    static void setTarget(Event& event, const std::shared_ptr<EventDispatcher>& target) {
        event.target_ = target;
    }
    static void setCurrentTarget(Event& event, const std::shared_ptr<EventDispatcher>& current) {
        event.currentTarget_ = current;
    }
    // Called when the first listener of a type is added or the last one removed.
    virtual void listenersChanged(std::string_view /*type*/) {}

  private:
    struct Listener {
        std::string type;
        const void* object = nullptr;
        std::string method;
        std::function<bool(Event&)> call;  // false once the referenced object is gone
        std::shared_ptr<void> keep;
        ListenerId id = 0;
        bool removed = false;
    };

    template <class M>
    static std::string methodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class T>
    bool sameObject(const std::shared_ptr<T>& object) const {
        auto self = weak_from_this();
        return !self.owner_before(object) && !object.owner_before(self) && !self.expired();
    }

    void add(std::string type, const void* object, std::string method,
             std::function<bool(Event&)> call, std::shared_ptr<void> keep);
    void remove(std::string_view type, const void* object, const std::string& method);
    const Listener* find(std::string_view type, const void* object,
                         const std::string& method) const;
    void erase(std::size_t index);

    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace rt
