#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/ScriptValue.h"

namespace rt {

// Thrown by a hook when a script asked for something it cannot do (wrong arguments, no
// dialog open): the script stops with an error naming its line. Any other exception from a
// hub operation is the operation's own error and the script goes on.
class ScriptRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the script commands `hub`, `api` and `dialog` reach; the game fills these in.
class ScriptHooks {
  public:
    // Returns the operation's result, or nullopt for an operation without one.
    using HubOperation =
        std::function<std::optional<ScriptValue>(const std::vector<ScriptValue>& args)>;
    // Closes the topmost native dialog with the button at `position` (0 = first).
    using DialogCloser = std::function<void(int position)>;

    void setHubOperation(const std::string& name, HubOperation op) { hub_[name] = std::move(op); }
    // Null when there is no such operation.
    const HubOperation* hubOperation(const std::string& name) const {
        auto it = hub_.find(name);
        return it == hub_.end() ? nullptr : &it->second;
    }
    // The game's own operations (its facades), for setting up a scene from a script.
    void setApiOperation(const std::string& name, HubOperation op) { api_[name] = std::move(op); }
    const HubOperation* apiOperation(const std::string& name) const {
        auto it = api_.find(name);
        return it == api_.end() ? nullptr : &it->second;
    }
    void setDialogCloser(DialogCloser closer) { dialog_ = std::move(closer); }
    const DialogCloser& dialogCloser() const { return dialog_; }

  private:
    std::map<std::string, HubOperation> hub_;
    std::map<std::string, HubOperation> api_;
    DialogCloser dialog_;
};

}  // namespace rt
