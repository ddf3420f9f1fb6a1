#pragma once

#include <memory>

#include "display/Stage.h"
#include "event/Pointer.h"
#include "system/Mouse.h"
#include "system/Trace.h"
#include "time/Scheduler.h"

namespace rt {

// The platform the game runs on: the stage, the clock, the pointer and the platform
// facilities. Created once by main (or a test) and reached from display objects through
// DisplayObject::runtime(); it outlives nothing it does not own.
class Runtime : public std::enable_shared_from_this<Runtime> {
public:
    static std::shared_ptr<Runtime> create();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Scheduler& scheduler() { return *scheduler_; }
    const std::shared_ptr<Scheduler>& schedulerPtr() const { return scheduler_; }
    Pointer& pointer() { return pointer_; }
    Trace& trace() { return trace_; }
    Mouse& mouse() { return mouse_; }

    // Starts the display ticks at the stage's frame rate.
    void startTicks();

private:
    Runtime();
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Scheduler> scheduler_;
    Pointer pointer_;
    Trace trace_;
    Mouse mouse_;
};

}  // namespace rt
