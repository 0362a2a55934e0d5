#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/cursor.h"
#include "engine/log.h"

namespace eng {

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height,
                                     std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D is drawn aside with its own depth and then copied in: the
    // window holds only finished pixels, and a software renderer copies into
    // a window without depth on a quicker path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    w->vsync_ = SDL_GL_GetSwapInterval() != 0;
    log(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
        " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
        (w->vsync_ ? ", vsynced" : ", not vsynced"));
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

WindowSize Window::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    SDL_GL_GetDrawableSize(window_, &s.pixel_width, &s.pixel_height);
    return s;
}

void Window::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

float Window::vsync_period() const {
    if (!vsync_) return 0;
    // The display the window is on now, which it may have been moved to; its
    // fullscreen is the desktop's, so the desktop's rate holds either way.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz =
        display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    return 1.0f / float(hz > 0 ? hz : 60);
}

void Window::apply(const Cursor& c) {
    // Visibility fills the lowest bit, so each pair of settings has its own number: a lock of
    // value 1 with a visible cursor gives 3.
    const int state = int(c.lock) * 2 + (c.visible ? 1 : 0);
    if (state == cursor_state_) return;
    cursor_state_ = state;
    SDL_SetRelativeMouseMode(c.lock == CursorLock::Locked ? SDL_TRUE : SDL_FALSE);
    // Every lock but None keeps the mouse inside the window; Locked also switches to relative
    // motion.
    SDL_SetWindowGrab(window_, c.lock == CursorLock::None ? SDL_FALSE : SDL_TRUE);
    SDL_ShowCursor(c.visible ? SDL_ENABLE : SDL_DISABLE);
}

std::vector<uint8_t> Window::read_pixels(int& width, int& height) const {
    const WindowSize s = size();
    width = s.pixel_width;
    height = s.pixel_height;
    std::vector<uint8_t> flipped(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before swap, since the back buffer's contents are undefined after it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL's first row is the bottom one.
    std::vector<uint8_t> rows(flipped.size());
    const size_t stride = size_t(width) * 4;
    // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(flipped.data() + size_t(height - 1 - y) * stride, stride,
                    rows.data() + size_t(y) * stride);
    // Alpha is every fourth byte from index 3; it is made opaque whatever was drawn.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return rows;
}

}  // namespace eng
