#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/Clip.h"
#include "game/View.h"

namespace media {
class MusicPlayer;
}  // namespace media

namespace game {

class Cursor;
class Hint;

// The game clip: its `views` hold one clip per view, its `gui` the in-game controls with the
// three arrows. The registry of views, the current view and the cursor and hint references
// belong to the run (mayday::Session) and outlive any one game clip.
class Game : public rt::Clip {
  public:
    using ViewPtr = std::shared_ptr<View>;

    std::shared_ptr<rt::Container> views() const { return child<rt::Container>("views"); }
    std::shared_ptr<rt::Container> gui() const { return child<rt::Container>("gui"); }

    // The game clip constructed last; it stays the instance (and alive) until the next one.
    static std::shared_ptr<Game> instance() { return run().instance; }
    // The one music player of the run: made on first use, never replaced or reset.
    static media::MusicPlayer& musicPlayer();
    static ViewPtr currentView() { return run().currentView; }
    static void setCurrentView(ViewPtr view) { run().currentView = std::move(view); }
    static std::shared_ptr<Cursor> cursor() { return run().cursor; }
    static void setCursor(std::shared_ptr<Cursor> cursor) { run().cursor = std::move(cursor); }
    static std::shared_ptr<Hint> hint() { return run().hint; }
    static void setHint(std::shared_ptr<Hint> hint) { run().hint = std::move(hint); }

    static bool registerView(std::string_view name,
                             const std::optional<Transits>& transits = std::nullopt);
    static bool unregisterView(std::string_view name);
    static bool resetViewsRegistry();
    static bool resetGame();
    static bool isView(std::string_view name);
    static ViewPtr getView(std::string_view name);
    // The registered views' names, in the registry's order.
    static std::vector<std::string> viewNames();
    static std::shared_ptr<rt::Clip> getViewStore(std::string_view name);
    static std::shared_ptr<rt::DisplayObject> getViewStoreChild(std::string_view name,
                                                                std::string_view childName);

    static void playView(std::string_view name);
    static void playBackView();
    static void playLeftView();
    static void playRightView();
    static void disableViewButtons();
    static void enableViewButtons();
    static void updateTransits(std::string_view name, const std::optional<Transits>& transits);

    // Hotspot bindings: each gives a clip of a view one behaviour on click. A condition is
    // asked at every click (none counts as true); mode "once" works one time and hides the
    // hotspot, any other mode works every time.
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using Hotspot = std::shared_ptr<rt::Container>;
    // Leads to a view (the action runs first).
    static void addViewButton(const Hotspot& button, const std::string& view,
                              Action funct = nullptr, Condition condition = nullptr,
                              const std::string& mode = "ever");
    // Runs an action.
    static void simpleButton(const Hotspot& button, Action funct, Condition condition = nullptr,
                             const std::string& mode = "once", bool gfx = false);
    // Gives an item (the action runs after it is added).
    static void getItemButton(const Hotspot& button, const std::string& item,
                              Action funct = nullptr, Condition condition = nullptr,
                              const std::string& mode = "once", bool gfx = true);
    // Takes the item selected in the inventory bar, only that one (and, with `remove`,
    // removes it before the action runs).
    static void useItemButton(const Hotspot& button, const std::string& item, bool remove = true,
                              Action funct = nullptr, Condition condition = nullptr,
                              const std::string& mode = "once", bool gfx = false);
    // Where a use hotspot learns the selected item: the inventory bar, a layer above, installs
    // its question once a selection can exist. Until then nothing counts as selected.
    using SelectedItem = std::optional<std::string> (*)();
    static void selectedItemFrom(SelectedItem query) { run().selectedItem = query; }

    // Whether a click on `hotspot` now would do what one of its bindings does: the binding
    // still works (a "once" one that worked no longer does), its condition holds and, for a
    // use hotspot, its item is selected. The click handling asks exactly this.
    static bool reactsToClick(const rt::DisplayObject& hotspot);
    // Whether `hotspot` was given a binding (one that may have worked out since).
    static bool isBoundHotspot(const rt::DisplayObject& hotspot);
    // The bound hotspots of the current view that react to a click now and show (they and
    // their ancestors visible on the stage), bottom to top.
    static std::vector<Hotspot> reactiveHotspots();
    // The views that those of them that lead to a view lead to, in their order, each once.
    static std::vector<std::string> viewsHotspotsLeadTo();

  private:
    struct Binding;
    struct BoundHotspot {
        std::weak_ptr<rt::Container> hotspot;
        std::weak_ptr<Binding> binding;  // owned by the hotspot's click listener
        std::string view;                // where a view button leads
    };

  public:
    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::shared_ptr<Game> instance;
        std::map<std::string, ViewPtr, std::less<>> viewsRegistry;
        ViewPtr currentView;
        std::shared_ptr<Cursor> cursor;
        std::shared_ptr<Hint> hint;
        std::vector<BoundHotspot> bindings;
        std::shared_ptr<media::MusicPlayer> musicPlayer;
        SelectedItem selectedItem = nullptr;
    };

  protected:
    // Becomes the game instance, before any of its frame scripts runs.
    void owned() override;

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();
    static void playDirectionView(std::string_view direction, std::string_view operation);

    static std::shared_ptr<Binding> bindHotspot(const Hotspot& button, const char* operation,
                                                Condition condition, const std::string& mode,
                                                bool gfx, Condition gate, Action act);
};

}  // namespace game
