// Threads that share one drawing with the thread that asked for it: run() hands the same
// job to every helper and to the caller, and returns once all of them have finished it.
// The job divides its own work (each takes the next part from a shared counter), so what
// it draws does not depend on how many threads there are. Internal to engine/draw.
//
//     DrawThreads threads(2);   // the caller and one helper
//     std::atomic<int> next{0};
//     threads.run([&] { for (int row; (row = next++) < rows;) drawRow(row); });
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kite {

class DrawThreads {
public:
    // `count` threads in all, the caller among them (fewer where the build has no threads).
    explicit DrawThreads(int count);
    ~DrawThreads();
    DrawThreads(const DrawThreads&) = delete;
    DrawThreads& operator=(const DrawThreads&) = delete;

    int count() const { return static_cast<int>(helpers_.size()) + 1; }
    void run(const std::function<void()>& job);

private:
    void help();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void()>* job_ = nullptr;
    unsigned round_ = 0;   // one more for each run()
    int busy_ = 0;         // helpers still on this round's job
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace kite
