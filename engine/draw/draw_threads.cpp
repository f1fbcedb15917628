// Draw threads: helpers that sleep between drawings and wake together for each job.
#include "draw/draw_threads.h"

#include "build_config.h"

#include <algorithm>

namespace kite {

namespace {
constexpr int kMostThreads = 8;
} // namespace

DrawThreads::DrawThreads(int count) {
    // Where kWorkerThreads is set, the caller counts as one thread: a count of 3 starts 2 helpers,
    // 0 starts none and 20 starts 7.
    const int helpers = kWorkerThreads ? std::clamp(count, 1, kMostThreads) - 1 : 0;
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { help(); });
}

DrawThreads::~DrawThreads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void DrawThreads::run(const std::function<void()>& job) {
    if (helpers_.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        busy_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    wake_.notify_all();
    job();
    std::unique_lock lock(mutex_);
    // job_ points at the caller's function, which may be gone once run() returns, so every helper
    // must have finished with it first.
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void DrawThreads::help() {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // A helper that finishes early finds round_ equal to seen and sleeps on, not taking the
        // same job twice; one that starts late still sees the new round.
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        const std::function<void()>* job = job_;
        lock.unlock();
        (*job)();
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

} // namespace kite
