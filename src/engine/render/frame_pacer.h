// Keeps the frame rate up on slow renderers by drawing the 3D picture
// smaller: when frames take longer than a 55 fps frame, the scale steps
// down (to half size at the least); when they are quick again, back up.
// Under vsync on a 60 Hz display frames take 16.7 ms and the scale stays.
#pragma once

namespace eng {

class FramePacer {
  public:
    // One frame's wall time; returns the scale to draw the next one at.
    float frame(float seconds);
    float scale() const { return scale_; }

  private:
    float average_ = 1.0f / 60.0f;
    float scale_ = 1;
    int frames_ = 0;
};

}  // namespace eng
