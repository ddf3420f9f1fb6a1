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
    // Calls job(0) to job(count - 1), each once, on the pool's threads and the caller's.
    void run(int count, const std::function<void(int)>& job);
    // The same, with the thread that runs each job: 0 for the caller, 1 to workers() for the
    // pool's own, so that a job can use what belongs to its thread alone.
    void runOnThreads(int count, const std::function<void(int job, int thread)>& job);

  private:
    void work(int thread);
    // Takes the next job of the current task and runs it with the lock released.
    void runOne(std::unique_lock<std::mutex>& lock, int thread);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int count_ = 0, next_ = 0, pending_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rt
