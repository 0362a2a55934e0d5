/*
 * Turns a maker's samples into sound data in two ways: wait() makes the whole clip on the caller's
 * thread and keeps it, while a ClipReader has a worker fill a ring that the player drains. The
 * worker blocks in put() while the ring is full, and read() wakes it by making room. One mutex
 * guards the ring's state and flags, and one condition variable carries the signals both ways.
 */
#include "engine/audio/clip_stream.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/clip.h"

namespace eng {

size_t AudioClip::frames() const {
    return (stream ? stream->size() : samples.size()) / size_t(std::max(1, channels));
}

ClipStream::ClipStream(size_t samples, int channels, Maker make)
    : samples_(samples), channels_(std::max(1, channels)), make_(std::move(make)) {}

const std::vector<int16_t>& ClipStream::wait() {
    // Held for the whole making, so a second caller, or ready(), blocks until the clip is
    // complete.
    std::lock_guard lock(mutex_);
    if (made_) return whole_;
    whole_.reserve(samples_);
    if (make_)
        make_(0, [this](const int16_t* v, size_t n) {
            n = std::min(n, samples_ - whole_.size());
            whole_.insert(whole_.end(), v, v + n);
            return whole_.size() < samples_;
        });
    // Whatever the maker left unmade stays silent.
    whole_.resize(samples_, 0);
    made_ = true;
    return whole_;
}

size_t ClipStream::ready() const {
    std::lock_guard lock(mutex_);
    return made_ ? whole_.size() : 0;
}

ClipReader::ClipReader(std::shared_ptr<const ClipStream> stream, size_t from, bool loop,
                       size_t room)
    : stream_(std::move(stream)), from_(from), loop_(loop) {
    const size_t step = size_t(stream_->channels());
    ring_.assign(std::max(step, room / step * step), 0);
    // Rounds down to a whole frame, so the channels stay in order: stereo sample 7 becomes 6.
    from_ = std::min(from_ / step * step, stream_->size());
    // Started last, because the worker reads the ring and from_ at once.
    worker_ = std::thread([this] { work(); });
}

ClipReader::~ClipReader() {
    {
        std::lock_guard lock(mutex_);
        // Set before the join, or a worker waiting on a full ring would never return.
        closing_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ClipReader::work() {
    size_t from = from_;
    for (;;) {
        size_t made = from;
        if (stream_->maker())
            stream_->maker()(from, [&](const int16_t* v, size_t n) {
                n = std::min(n, stream_->size() - made);
                made += n;
                return put(v, n) && made < stream_->size();
            });
        // Whatever the maker left unmade is silence, so that a loop keeps
        // its length.
        static const int16_t kQuiet[1024] = {};
        while (made < stream_->size()) {
            const size_t n = std::min(std::size(kQuiet), stream_->size() - made);
            if (!put(kQuiet, n)) break;
            made += n;
        }
        std::lock_guard lock(mutex_);
        // An empty stream ends even when looping, as it would otherwise spin here forever.
        if (closing_ || !loop_ || stream_->size() == 0) {
            ended_ = true;
            changed_.notify_all();
            return;
        }
        from = 0;
    }
}

bool ClipReader::put(const int16_t* v, size_t n) {
    std::unique_lock lock(mutex_);
    while (n > 0) {
        changed_.wait(lock, [&] { return closing_ || count_ < ring_.size(); });
        if (closing_) return false;
        const size_t tail = (head_ + count_) % ring_.size();
        // Stops at the ring's physical end: with 8 slots, head 6 and 1 held, 3 samples go in as 1
        // at slot 7, then 2 from slot 0.
        const size_t k = std::min({n, ring_.size() - count_, ring_.size() - tail});
        std::copy(v, v + k, ring_.begin() + long(tail));
        count_ += k, v += k, n -= k;
        changed_.notify_all();
    }
    return true;
}

size_t ClipReader::read(int16_t* out, size_t n) {
    std::lock_guard lock(mutex_);
    const size_t step = size_t(stream_->channels());
    // Never waits, and leaves a partial frame behind: 5 samples ready in stereo give 4.
    n = std::min(n, count_) / step * step;
    for (size_t done = 0; done < n;) {
        const size_t k = std::min(n - done, ring_.size() - head_);
        std::copy(ring_.begin() + long(head_), ring_.begin() + long(head_ + k), out + done);
        head_ = (head_ + k) % ring_.size();
        done += k;
    }
    count_ -= n;
    if (n > 0) changed_.notify_all();
    return n;
}

void ClipReader::wait_for(size_t n, double seconds) {
    std::unique_lock lock(mutex_);
    // Capped at the ring's size, since a larger count could never be reached.
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [&] { return ended_ || count_ >= std::min(n, ring_.size()); });
}

bool ClipReader::done() const {
    std::lock_guard lock(mutex_);
    // The worker ends before the player does, so what remains in the ring must be read first.
    return ended_ && count_ == 0;
}

}  // namespace eng
