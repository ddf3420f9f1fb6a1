#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/GameAPI.h"
#include "display/Clip.h"

namespace scenario {

// What the nine views of the ship share: finding their named parts and reaching the other
// views. Each view keeps its own state and binds its hotspots through GameAPI.
class ShipView : public rt::Clip {
  protected:
    // `className` names the view in the warnings about its art.
    explicit ShipView(std::string className) : className_(std::move(className)) {}

    // The named part of the art, or none after a warning naming it.
    std::shared_ptr<rt::Container> part(std::string_view name) const;
    // Shows or hides a named part (a missing one is warned about by `part`).
    void show(std::string_view name, bool visible) const;

    // A weak reference to this view for the actions it binds: the bindings live on its
    // hotspots, which the view itself owns.
    template <class V>
    std::weak_ptr<V> weakSelf() {
        return std::static_pointer_cast<V>(weak_from_this().lock());
    }

    // Another view of the ship by its registered name, as its class, or none.
    template <class V>
    static std::shared_ptr<V> view(std::string_view name) {
        return std::dynamic_pointer_cast<V>(mayday::GameAPI::getViewStore(name));
    }

  private:
    std::string className_;
};

}  // namespace scenario
