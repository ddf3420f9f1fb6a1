#include "Session.h"

#include <stdexcept>
#include <utility>

namespace mayday {

namespace {

// The one pointer to the run in progress.
Session* current_ = nullptr;

// Empties `part` while the session is still whole: what it held may call back into the
// session as it goes (a clip taken off asks the bar, a hub's text field its stage), and
// finds the part at its start.
template <class Part>
void empty(Part& part) {
    Part gone = std::exchange(part, Part{});
}

}  // namespace

Session::Session() : previous_(current_) {
    current_ = this;
}

Session::~Session() {
    // Screens and the bar first, then what they used: the inventory, the services.
    empty(game);
    empty(bar);
    empty(application);
    empty(inventory);
    empty(hub);
    empty(lifecycle);
    empty(broadcaster);
    empty(hubStage);
    current_ = previous_;
}

Session& Session::current() {
    if (!current_) throw std::logic_error("no game session: the run's root makes one");
    return *current_;
}

}  // namespace mayday

// Each class's part of the current session.
game::Game::RunState& game::Game::run() {
    return mayday::Session::current().game;
}
game::Inventory::RunState& game::Inventory::run() {
    return mayday::Session::current().inventory;
}
gui::ControlPanel::RunState& gui::ControlPanel::run() {
    return mayday::Session::current().bar;
}
mayday::GameApplication::RunState& mayday::GameApplication::run() {
    return mayday::Session::current().application;
}
event::EventBroadcaster::RunState& event::EventBroadcaster::run() {
    return mayday::Session::current().broadcaster;
}
mobile::SharedStage::RunState& mobile::SharedStage::run() {
    return mayday::Session::current().hubStage;
}
mobile::AneGlobal::RunState& mobile::AneGlobal::run() {
    return mayday::Session::current().hub;
}
mobile::NE::RunState& mobile::NE::run() {
    return mayday::Session::current().lifecycle;
}
mayday::AdSettings& mobile::SYS::run() {
    return mayday::Session::current().ads;
}
mayday::ShareSettings& mobile::ShareConfig::run() {
    return mayday::Session::current().share;
}
