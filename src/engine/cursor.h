// The mouse cursor: whether it is held in the window and whether it shows.
// Game code sets what it wants here; the window applies it each frame, and
// headless nothing but this record changes.
#pragma once

namespace eng {

// Locked: held at the window's centre. Confined: free, but kept inside the window.
enum class CursorLock { None, Locked, Confined };

struct Cursor {
    CursorLock lock = CursorLock::None;
    bool visible = true;
};

// The running engine's cursor.
Cursor& cursor();

}  // namespace eng
