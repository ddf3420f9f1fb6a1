#pragma once

#include <memory>

#include "display/Stage.h"

namespace mobile {

// The stage as the application root hands it to the mobile services when it is made. The
// services reach the stage, and through it the platform, only here, so that they work for
// whichever root the run has. It holds the stage weakly: the runtime owns it.
class SharedStage {
  public:
    SharedStage() = delete;

    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::weak_ptr<rt::Stage> stage;
    };

    static void set(const std::shared_ptr<rt::Stage>& stage) { run().stage = stage; }
    // Null before a root published its stage and after that stage is gone.
    static std::shared_ptr<rt::Stage> get() { return run().stage.lock(); }

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();
};

}  // namespace mobile
