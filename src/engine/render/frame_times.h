// Frame times kept in quarter-millisecond bins, for the line the window logs
// when it closes: how long the middle frame took, and the slow ones.
#pragma once

namespace eng {

class FrameTimes {
  public:
    void add(float seconds);
    int count() const { return count_; }
    // The time that `part` (0 to 1) of the frames took no longer than, in
    // milliseconds, to the bin; 0 with no frames.
    float percentile_ms(float part) const;

  private:
    static constexpr float kBinMs = 0.25f;
    static constexpr int kBins = 400;  // up to 100 ms; slower frames go in the last bin
    int bins_[kBins] = {};
    int count_ = 0;
};

}  // namespace eng
