/*
 * Keeps a single job slot guarded by a mutex, with `busy_` covering the time from hand-over until
 * the job has finished. start fills the slot, the thread empties and runs it unlocked, then
 * waiters are released before `done_` is called.
 */
#include "thread/WorkerThread.h"

#include <utility>

namespace rt {

WorkerThread::WorkerThread(std::function<void()> done)
    : done_(std::move(done)), thread_([this] { work(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool WorkerThread::start(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_) return false;
        job_ = std::move(job);
        busy_ = true;
    }
    wake_.notify_all();
    return true;
}

bool WorkerThread::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
}

void WorkerThread::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
}

void WorkerThread::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_; });
        // A job handed over is run even when leaving: whoever waits on it sees it done.
        if (!job_) return;
        auto job = std::move(job_);
        job_ = nullptr;
        lock.unlock();
        job();
        // Destroys what the job captured before `busy_` clears, so nothing of it outlives a wait.
        job = nullptr;
        lock.lock();
        busy_ = false;
        idle_.notify_all();
        if (done_) {
            // Unlocked so that `done_` may call start or busy, which take this same mutex.
            lock.unlock();
            done_();
            lock.lock();
        }
    }
}

}  // namespace rt
