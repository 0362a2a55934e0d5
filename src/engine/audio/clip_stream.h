// The samples of a long clip (the music), made as they are heard instead of
// held whole: a reader renders a few seconds ahead of the player on a worker
// thread and keeps only those. Its length is known from the start; a reader
// may start anywhere in it, and comes round to the start for a loop.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class ClipStream {
  public:
    // Hands on the samples of one pass of the clip from sample `from` to its
    // end, in order; stops early once `put` returns false. Two passes from
    // one place give the same samples. A maker that works a while before its
    // first sample (finding its place) asks on the way with `put` of none.
    // `samples` counts every channel's.
    using Put = std::function<bool(const int16_t*, size_t)>;
    using Maker = std::function<void(size_t from, const Put& put)>;
    ClipStream(size_t samples, int channels, Maker make);
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    size_t size() const { return samples_; }
    int channels() const { return channels_; }
    const Maker& maker() const { return make_; }

    // The whole clip, made on the calling thread the first time and kept:
    // for writing it to a file, never for playing it.
    const std::vector<int16_t>& wait();
    // Samples of the whole clip made so far by wait(); none before it.
    size_t ready() const;

  private:
    size_t samples_;
    int channels_;
    Maker make_;
    mutable std::mutex mutex_;
    std::vector<int16_t> whole_;
    bool made_ = false;
};

// One playing of a stream: its worker renders from a place on into a ring
// of a fixed size, and waits while the ring is full. What is read is gone.
class ClipReader {
  public:
    // A ring of `room` samples (rounded down to whole frames).
    ClipReader(std::shared_ptr<const ClipStream> stream, size_t from, bool loop,
               size_t room = kDefaultRoom);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // Takes up to `n` samples made (whole frames only); returns how many.
    size_t read(int16_t* out, size_t n);
    // Waits until `n` samples are made, the clip has ended or `seconds` pass.
    void wait_for(size_t n, double seconds);
    // True once a clip that does not loop has been read to its end.
    bool done() const;
    // The bytes of samples it holds: the ring, whatever has been made.
    size_t held_bytes() const { return ring_.size() * sizeof(int16_t); }

    // Two seconds of stereo at 44.1 kHz.
    static constexpr size_t kDefaultRoom = 2 * 2 * 44100;

  private:
    void work();
    bool put(const int16_t* v, size_t n);

    std::shared_ptr<const ClipStream> stream_;
    size_t from_;
    bool loop_;
    std::vector<int16_t> ring_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    size_t head_ = 0, count_ = 0;  // where the oldest sample made is, and how many
    bool ended_ = false, closing_ = false;
    std::thread worker_;
};

}  // namespace eng
