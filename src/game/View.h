#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Clip;
}

namespace game {

// Where the arrows of a view lead. An empty entry sets nothing in that direction.
struct Transits {
    std::string back{};
    std::string left{};
    std::string right{};
};

// A registered view: its name, its clip (the store that scene scripts keep their state on)
// and the views reached by going back, left or right. Not a display node.
class View {
  public:
    // Logs the registration record and makes the clip a button with the hand pointer.
    View(std::string name, std::shared_ptr<rt::Clip> store,
         const std::optional<Transits>& transits = std::nullopt);

    const std::string& name() const { return name_; }
    const std::shared_ptr<rt::Clip>& getStore() const { return store_; }

    // Adds or replaces transits; an empty entry leaves its direction as it is.
    void setTransits(const std::optional<Transits>& transits);
    // Directions are "back", "left" and "right"; any other word is refused.
    bool setTransit(std::string_view direction, std::string_view viewName);
    bool isTransit(std::string_view direction) const;
    std::optional<std::string> getTransit(std::string_view direction) const;
    std::shared_ptr<View> getTransitView(std::string_view direction) const;
    std::shared_ptr<rt::Clip> getTransitStore(std::string_view direction) const;

  private:
    static constexpr std::array<std::string_view, 3> kDirections{"back", "left", "right"};
    static std::optional<std::size_t> directionIndex(std::string_view direction);
    // Stores the transit when the game's views hold a clip of that name, else logs why not.
    bool storeTransit(std::size_t direction, std::string_view viewName);

    std::string name_;
    std::shared_ptr<rt::Clip> store_;
    std::array<std::optional<std::string>, 3> transits_;
};

}  // namespace game
