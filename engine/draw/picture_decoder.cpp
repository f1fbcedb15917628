// The picture decoder: a queue of files and a few workers that decode them, first come
// first served; a file the main thread needs before its turn is decoded there instead. The
// pixels are handed over under the job's own lock.
#include "draw/picture_decoder.h"

#include "build_config.h"
#include "draw/texture_cache.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace kite {

namespace {
constexpr int kMostWorkers = 4;

// The cores the game may run on (fewer than the machine's under a taskset or a phone's
// core restrictions), else the machine's.
int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

int workersFor(const PictureDecoderDesc& desc) {
    if (desc.workers < 0 || !kWorkerThreads) return 0;
    if (desc.workers > 0) return std::min(desc.workers, kMostWorkers);
    // One core stays free for the threads that draw and the display server: more workers
    // than the cores beyond it kept every core busy, and each wake of the drawing threads
    // waited out a worker's time slice (on two cores a build frame at 1440x2560 took 11 to
    // 23 ms of its 5). At least one, which on a single core decodes in the time a fade
    // leaves free rather than in the frame that builds the scene.
    return std::clamp(usableCores() - 1, 1, kMostWorkers);
}

// Workers yield to the thread that draws (and, in a window, to the display server).
constexpr int kWorkerNiceness = 10;

void yieldToTheDrawingThreads() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
}
} // namespace

DecodedPicture& PictureDecoding::wait() {
    runUnlessStarted();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_; });
    return result_;
}

void PictureDecoding::runUnlessStarted() {
    {
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
    }
    DecodedPicture result;
    decodeImage(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size(), result.image, &result.why);
    std::string().swap(bytes_);
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        finished_ = true;
    }
    done_.notify_all();
}

PictureDecoder::PictureDecoder(PictureDecoderDesc desc) {
    const int count = workersFor(desc);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<PictureDecoding> PictureDecoder::decode(std::string bytes) {
    auto job = std::make_shared<PictureDecoding>(std::move(bytes));
    if (threads_.empty()) {
        job->runUnlessStarted();
        return job;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::work() {
    yieldToTheDrawingThreads();
    for (;;) {
        std::shared_ptr<PictureDecoding> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->runUnlessStarted();   // unless the main thread, needing it, took it first
    }
}

} // namespace kite
