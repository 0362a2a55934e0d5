// Draws the scene through its camera with OpenGL 3.3: a sky, lit and shaded
// meshes with one sun and its shadow map, soft contact shading near the
// floor, fog, then the particles. All meshes of a frame are placed in the
// world on the CPU and drawn together, so a level costs a handful of draw
// calls whatever it holds; what neither the camera nor the sun's shadow box
// sees is left out, and so is the shadow of what casts it nowhere in sight.

// Needs a current GL context; never changes the scene.
#pragma once

#include <memory>

namespace eng {

class Scene;
class PoseHistory;

struct RenderStats {
    int draw_calls = 0;
    int instances = 0;  // meshes in the picture
    int casters = 0;    // meshes drawn into the shadow map
    int particles = 0;
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `real_dt` moves the particles; `poses` (may be null) smooths bodies
    // between physics steps.
    void draw(const Scene& s, int pixel_width, int pixel_height, float real_dt,
              const PoseHistory* poses);
    // The same in two halves, for a window whose last frame has not gone out
    // yet: draw_aside() draws what does not land in the window (the shadow
    // map and the 3D picture, each into a texture of its own), draw_window()
    // stretches or copies the picture into the window once its last frame is
    // out. A software renderer fills the first half's pixels while the last
    // frame still goes out. The window needs no depth buffer of its own.
    void draw_aside(const Scene& s, int pixel_width, int pixel_height, float real_dt,
                    const PoseHistory* poses);
    void draw_window();
    RenderStats stats() const;
    // The 3D picture may be drawn smaller and stretched to the window, to
    // keep the frame rate on slow (software) renderers; 1 is full size.
    void set_scale(float s);
    float scale() const;
    // Smooth stretching costs a software renderer a pass over every pixel;
    // off, the smaller picture is stretched in blocks.
    void set_smooth(bool on);
    bool smooth() const;
    // Smoothed edges (fast approximate anti-aliasing, in the pass that copies
    // the full-size picture into the window) cost a software renderer a few
    // look-ups a pixel; off by default.
    void set_antialias(bool on);
    bool antialias() const;
    // The shadow map costs most on a software renderer; without it things
    // keep their contact shading.
    void set_shadows(bool on);
    bool shadows() const;
    // Soft shadow edges blend four of the shadow map's texels for every
    // pixel; hard ones look up one, which saves a software renderer about a
    // tenth of its frame.
    void set_soft_shadows(bool on);
    bool soft_shadows() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
