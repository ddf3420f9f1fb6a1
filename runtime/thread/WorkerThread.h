#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace rt {

// One thread of its own that runs one job at a time, handed over by one other thread. After
// each job it calls `done` there, so that the one who handed it over can come back for it.
// The thread is joined when this goes, after the job under way.
class WorkerThread {
  public:
    explicit WorkerThread(std::function<void()> done);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Hands over `job`; false when one is still under way.
    bool start(std::function<void()> job);
    // Whether a job is under way. Once it says no, what the last job did is seen here.
    bool busy() const;
    // Waits until no job is under way.
    void wait();

  private:
    void work();

    std::function<void()> done_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::function<void()> job_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once the rest is there
};

}  // namespace rt
