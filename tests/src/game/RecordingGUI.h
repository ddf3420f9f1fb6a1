#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/InventoryGUI.h"
#include "src/game/LogCapture.h"

// The debug-log lines written while `body` runs.
inline std::vector<std::string> logOf(const std::function<void()>& body) {
    LogCapture capture;
    body();
    return capture.lines();
}

// An inventory GUI that records every call; the hooks run inside the call, as the bar's
// re-entrant calls do.
class RecordingGUI : public game::InventoryGUI {
  public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onAdd;
    std::function<void(const std::string&)> onRemove;

    bool addItemIcon(const std::string& name) override {
        calls.push_back("add " + name);
        if (onAdd) onAdd(name);
        return true;
    }
    bool removeItemIcon(const std::string& name) override {
        calls.push_back("remove " + name);
        if (onRemove) onRemove(name);
        return true;
    }
};
