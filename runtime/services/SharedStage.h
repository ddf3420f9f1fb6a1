#pragma once

#include <memory>

#include "display/Stage.h"

namespace rt {

// The stage as the application root hands it to the mobile services when it is made. The
// services reach the stage, and through it the platform, only here, so that they work for
// whichever root the run has. It holds the stage weakly: the runtime owns it.
class SharedStage {
  public:
    SharedStage() = delete;

    static void set(const std::shared_ptr<Stage>& stage) { stage_ = stage; }
    // Null before a root published its stage and after that stage is gone.
    static std::shared_ptr<Stage> get() { return stage_.lock(); }

  private:
    static inline std::weak_ptr<Stage> stage_;
};

}  // namespace rt
