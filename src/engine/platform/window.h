// The desktop window: SDL2 with an OpenGL 3.3 core context (through libepoxy),
// resizable, high-DPI aware, vsynced, with a fullscreen toggle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace eng {

struct Cursor;

struct WindowSize {
    int width = 0, height = 0;              // in window points
    int pixel_width = 0, pixel_height = 0;  // the drawable, in pixels
};

class Window {
  public:
    // Opens the window; null with `error` set (one line) when there is no
    // display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowSize size() const;
    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Holds and hides the mouse as the game asks (engine/cursor.h).
    void apply(const Cursor& c);
    void swap();
    // The display's refresh period, in seconds, when each swap waits for it
    // (vsync); 0 when frames go out as soon as they are drawn. A display that
    // does not say its rate counts as 60 Hz.
    float vsync_period() const;
    // The back buffer as RGBA rows, top row first.
    std::vector<uint8_t> read_pixels(int& width, int& height) const;
    SDL_Window* sdl() const { return window_; }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;     // the driver took a swap interval
    int cursor_state_ = -1;  // what was last applied, to call SDL only on changes
};

}  // namespace eng
