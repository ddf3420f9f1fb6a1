#include "thread/BandPool.h"

namespace rt {

BandPool::BandPool(int workers) {
    for (int i = 1; i <= workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandPool::runOne(std::unique_lock<std::mutex>& lock, int thread) {
    int i = next_++;
    const auto* job = job_;
    lock.unlock();
    (*job)(i, thread);
    lock.lock();
    if (--pending_ == 0) done_.notify_all();
}

void BandPool::run(int count, const std::function<void(int)>& job) {
    runOnThreads(count, [&job](int i, int) { job(i); });
}

void BandPool::runOnThreads(int count, const std::function<void(int, int)>& job) {
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    pending_ = count;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    while (next_ < count_) runOne(lock, 0);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    count_ = next_ = 0;
}

void BandPool::work(int thread) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (job_ && next_ < count_); });
        if (stop_) return;
        runOne(lock, thread);
    }
}

}  // namespace rt
