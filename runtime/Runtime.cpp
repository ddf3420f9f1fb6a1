#include "Runtime.h"

namespace rt {

Runtime::Runtime()
    : stage_(std::make_shared<Stage>()),
      scheduler_(std::make_shared<Scheduler>()),
      pointer_(stage_),
      mouse_(trace_) {}

std::shared_ptr<Runtime> Runtime::create() {
    auto r = std::shared_ptr<Runtime>(new Runtime());
    r->stage_->setRuntime(r);
    return r;
}

void Runtime::startTicks() {
    std::weak_ptr<Stage> stage = stage_;
    scheduler_->startTicks(
        [stage] {
            if (auto s = stage.lock()) s->tick();
        },
        [stage] {
            auto s = stage.lock();
            return s ? s->frameRate() : 24.0;
        });
}

}  // namespace rt
