// The picture decoder: a queue of files and a few workers that decode them, first come
// first served; a file the main thread needs before its turn is decoded there instead. The
// pixels are handed over under the job's own lock.
#include "draw/picture_decoder.h"

#include "build_config.h"
#include "draw/texture_cache.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace kite {

namespace {
constexpr int kMostWorkers = 4;
// Workers yield to the thread that draws (and, in a window, to the display server): a scene's
// pictures decode while a fade runs, and must not make its frames late.
constexpr int kWorkerNiceness = 10;

int workersFor(const PictureDecoderDesc& desc) {
    if (desc.workers < 0 || !kWorkerThreads) return 0;
    if (desc.workers > 0) return std::min(desc.workers, kMostWorkers);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kMostWorkers);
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
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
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
