#include "engine/audio/clip_stream.h"

#include <algorithm>

#include "engine/audio/clip.h"

namespace eng {

size_t AudioClip::frames() const {
    return (stream ? stream->size() : samples.size()) / size_t(std::max(1, channels));
}

ClipStream::ClipStream(size_t samples, Maker make) : samples_(samples), make_(std::move(make)) {}

ClipStream::~ClipStream() {
    closing_ = true;
    if (worker_.joinable()) worker_.join();
}

void ClipStream::start() {
    std::call_once(started_, [this] {
        buf_.assign(samples_, 0);
        worker_ = std::thread([this] {
            if (make_) make_(*this);
            // Whatever the maker left unmade stays silent.
            ready_.store(buf_.size(), std::memory_order_release);
        });
    });
}

const std::vector<int16_t>& ClipStream::wait() {
    start();
    if (worker_.joinable()) worker_.join();
    return buf_;
}

bool ClipStream::put(const int16_t* v, size_t n) {
    const size_t at = ready_.load(std::memory_order_relaxed);
    n = std::min(n, buf_.size() - at);
    std::copy(v, v + n, buf_.begin() + long(at));
    ready_.store(at + n, std::memory_order_release);
    return !closing_ && at + n < buf_.size();
}

}  // namespace eng
