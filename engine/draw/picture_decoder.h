// Decodes picture files on worker threads, so that the frame that builds a scene does not
// wait for its pictures: the texture cache hands a file's bytes over and takes the pixels
// in later (see TextureCache::decodeAhead). Builds without threads (the web page), or a
// decoder asked for no workers, decode each file at once in decode().
//
//     PictureDecoder decoder({});                        // zero workers: the default
//     std::shared_ptr<PictureDecoding> job = decoder.decode(std::move(bytes));
//     const DecodedPicture& done = job->wait();          // the pixels, or why there are none
#pragma once

#include "core/render_types.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kite {

struct DecodedPicture {
    Image image;
    std::string why;   // empty when `image` holds the pixels
};

// One file on its way: the main thread waits on it, a worker fills it in.
class PictureDecoding {
public:
    explicit PictureDecoding(std::string bytes) : bytes_(std::move(bytes)) {}
    // The picture decoded (or why it could not be): decodes it here if no worker has
    // started on it yet, else waits for the worker.
    DecodedPicture& wait();
    // Decodes the bytes unless someone has started on them already.
    void runUnlessStarted();

private:
    std::string bytes_;
    DecodedPicture result_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false;
    bool finished_ = false;
};

struct PictureDecoderDesc {
    // Zero: one for each core the process may use beyond the first, at least one and at
    // most four (none where the build has no threads). Negative: none.
    int workers = 0;
};

class PictureDecoder {
public:
    explicit PictureDecoder(PictureDecoderDesc desc = {});
    // Stops the workers once they finish the files in hand; a file no worker has started
    // is decoded by whoever waits for it, if anyone still does.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues a file's bytes; without workers it is decoded before this returns.
    std::shared_ptr<PictureDecoding> decode(std::string bytes);
    int workers() const { return static_cast<int>(threads_.size()); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureDecoding>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace kite
