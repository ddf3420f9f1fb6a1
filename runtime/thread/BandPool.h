#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// A few threads that run the numbered jobs of one task at a time, the caller taking jobs too;
// `run` returns when every job is done. The threads stop and are joined when the pool goes.
// One task at a time: `run` is called from one thread, never from inside a job.
class BandPool {
  public:
    explicit BandPool(int workers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }
    // Calls job(0) to job(count - 1), each once, on the pool's threads and the caller's; with
    // `threads`, on that many of them at most (the caller and threads - 1 of the pool's): work
    // that is bound by memory costs more in all than it gains past a few threads.
    void run(int count, const std::function<void(int)>& job, int threads = kAll);
    // The same, with the thread that runs each job: 0 for the caller, 1 to workers() for the
    // pool's own, so that a job can use what belongs to its thread alone.
    void runOnThreads(int count, const std::function<void(int job, int thread)>& job,
                      int threads = kAll);
    static constexpr int kAll = 1 << 30;

  private:
    void work(int thread);
    bool hasJobFor(int thread) const { return job_ && next_ < count_ && thread <= limit_; }
    // Takes the next job of the current task and runs it with the lock released.
    void runOne(std::unique_lock<std::mutex>& lock, int thread);

    std::mutex mutex_;
    std::condition_variable done_;
    // One a thread, so that a task on fewer threads wakes only those.
    std::vector<std::condition_variable> wake_;
    const std::function<void(int, int)>* job_ = nullptr;
    int count_ = 0, next_ = 0, pending_ = 0;
    int limit_ = 0;  // the highest thread that takes jobs of the current task
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rt
