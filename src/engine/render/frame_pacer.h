// Keeps the frame rate up on slow (software) renderers by drawing less. When
// frames take longer than a 60 fps frame it first stops smoothing the
// picture's edges (anti-aliasing), then draws the shadows' edges
// hard, in the shadow map's texels (one look-up a pixel instead of four),
// then draws the 3D picture at half size with soft shadows again (a quarter
// of the pixels, and of the shadow map: on a software renderer the sizes
// between cost more than full size, as stretching them up costs more than
// they save), then stretches that picture in blocks instead of smoothly, then
// draws those shadows' edges hard too, and last, only when frames take a
// fifth longer than that, turns the shadows off; when frames are quick again
// it climbs back the same way. The shadows go last because without them
// things float: a smaller picture still shows where each one stands. Each 30
// frames (half a second at 60 fps) are judged by their middle one, so a few
// slow ones (a shader being compiled, a load) change nothing. After a step
// down it waits ten seconds before climbing, so a machine on the edge does
// not flicker between two steps; when a climb at once proves too slow, the
// next wait is twice as long, up to five minutes, so the stutter of trying
// grows rare.
// Under vsync a frame takes at least the display's refresh period, however
// quick the drawing: there frames are slow only when they take a tenth
// longer than that period (on a 50 Hz display, 20 ms frames keep up), and
// frames that keep up with it are quick enough to try a climb.
#pragma once

namespace eng {

struct DrawQuality {
    bool antialias = true;  // the edges of the full-size picture smoothed
    bool shadows = true;
    bool soft_shadows = true;  // their edges blended, not in the shadow map's texels
    float scale = 1;           // of the 3D picture's size
    bool smooth = true;        // a smaller picture is stretched smoothly, not in blocks
};

// The steps, from everything down to the least.
inline constexpr DrawQuality kDrawSteps[] = {
    {true, true, true, 1, true},      {false, true, true, 1, true},
    {false, true, false, 1, true},    {false, true, true, 0.5f, true},
    {false, true, true, 0.5f, false}, {false, true, false, 0.5f, false},
    {false, false, true, 0.5f, false}};
inline constexpr int kLowestDrawStep = 6;

class FramePacer {
  public:
    // One frame's wall time; returns what to draw the next one with.
    DrawQuality frame(float seconds);
    DrawQuality quality() const;
    // The display's refresh period when each swap waits for it, else 0.
    void set_vsync_period(float seconds) { vsync_ = seconds; }

  private:
    static constexpr int kEvery = 30;  // frames judged together
    float times_[kEvery] = {};
    int frames_ = 0;             // of them so far
    int step_ = 0;               // into kDrawSteps
    int hold_ = 0;               // frames left before climbing is allowed
    int wait_ = 0;               // the hold after the last step down, in frames
    int since_climb_ = 1 << 30;  // frames since the last climb
    float vsync_ = 0;            // the display's refresh period under vsync
};

}  // namespace eng
