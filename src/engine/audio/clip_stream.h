// The samples of a long clip, made on a worker thread the first time the
// clip is wanted. Its length is known from the start; what is made so far
// can be played at once, so the music starts before it is all made and
// nothing waits for it on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class ClipStream {
  public:
    // `make` runs on the worker and hands its samples in order to `put`;
    // `samples` counts every channel's.
    using Maker = std::function<void(ClipStream&)>;
    ClipStream(size_t samples, Maker make);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Starts the worker; later calls do nothing. The samples' room is taken
    // only then: a clip no device plays (headless, or with no sound card)
    // holds none.
    void start();
    size_t size() const { return samples_; }
    // Samples [0, ready()) are made and stay as they are; none before start().
    size_t ready() const { return ready_.load(std::memory_order_acquire); }
    const int16_t* data() const { return buf_.data(); }
    // Starts the worker if need be and waits for the whole clip.
    const std::vector<int16_t>& wait();

    // For the maker: adds samples after those made; false once the stream
    // is being closed (the maker should stop) or full.
    bool put(const int16_t* v, size_t n);

  private:
    size_t samples_;
    std::vector<int16_t> buf_;
    Maker make_;
    std::atomic<size_t> ready_{0};
    std::atomic<bool> closing_{false};
    std::once_flag started_;
    std::thread worker_;
};

}  // namespace eng
