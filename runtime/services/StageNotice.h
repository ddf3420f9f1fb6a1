#pragma once

#include <memory>
#include <string>

#include "time/Scheduler.h"

namespace rt {

class Container;
class Stage;

// A line the platform itself says to the player for a moment ("Screenshot saved: ...", a
// link no browser could open): a dark band with light text near the top of the stage,
// "@stage.notice", on top of everything and never taking the pointer. A newer notice takes
// the place of the one before; each goes after SHOWN_MS on the scheduler's clock.
class StageNotice : public std::enable_shared_from_this<StageNotice> {
  public:
    static constexpr double SHOWN_MS = 3000;
    static constexpr const char* NAME = "notice";

    StageNotice(std::weak_ptr<Stage> stage, std::weak_ptr<Scheduler> scheduler)
        : stage_(std::move(stage)), scheduler_(std::move(scheduler)) {}
    ~StageNotice();
    StageNotice(const StageNotice&) = delete;
    StageNotice& operator=(const StageNotice&) = delete;

    void show(const std::string& text);
    // Takes the notice away now, if one shows.
    void clear();
    // The text shown now, or empty.
    std::string text() const;

  private:
    std::weak_ptr<Stage> stage_;
    std::weak_ptr<Scheduler> scheduler_;
    std::shared_ptr<Container> view_;
    std::string text_;
    TimerId timer_ = 0;
};

}  // namespace rt
