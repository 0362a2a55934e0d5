// Paints the scene's UI objects (texts, images, buttons, sliders) with Dear
// ImGui draw lists, each canvas scaled to the window. Also lets the mouse or a
// finger press buttons and work the on-screen joystick.
#pragma once

#include <memory>

struct SDL_Window;

namespace eng {

class Scene;
struct Pointer;

class UiPainter {
  public:
    explicit UiPainter(SDL_Window* window);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Before the frame: presses what the pointer is on (a click runs the
    // button's actions when it is released over the same button).
    void pointer(Scene& s, const Pointer& p);
    // After the 3D picture: draws the UI over it.
    void paint(const Scene& s, int width, int height, int pixel_width, int pixel_height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
