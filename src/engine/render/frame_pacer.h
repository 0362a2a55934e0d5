// Keeps the frame rate up on slow (software) renderers by drawing less. When
// frames take longer than a 55 fps frame it first turns the shadows off, then
// draws the 3D picture smaller, a step at a time down to half size; when they
// are quick again it climbs back the same way. After a step down it waits ten
// seconds before climbing, so a machine on the edge does not flicker between
// two steps. Under vsync on a 60 Hz display frames take 16.7 ms and nothing
// changes.
#pragma once

namespace eng {

struct DrawQuality {
    bool shadows = true;
    float scale = 1;  // of the 3D picture's size
};

class FramePacer {
  public:
    // One frame's wall time; returns what to draw the next one with.
    DrawQuality frame(float seconds);
    DrawQuality quality() const;

  private:
    float average_ = 1.0f / 60.0f;
    int step_ = 0;    // 0: everything; 1: no shadows; then smaller
    int frames_ = 0;  // since the last look at the average
    int hold_ = 0;    // frames left before climbing is allowed
};

}  // namespace eng
