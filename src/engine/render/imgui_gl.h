// Draws Dear ImGui's draw lists with OpenGL 3.3: two small shaders, the font
// atlas as a texture, a scissor per command. Our own, rather than the stock
// backend, so that every GL state it touches is known and cheap on software
// renderers. Needs a current GL context and an ImGui context with its fonts.
#pragma once

#include <memory>

struct ImDrawData;

namespace eng {

class ImGuiGl {
  public:
    ImGuiGl();  // uploads the font atlas
    ~ImGuiGl();
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;
    void draw(const ImDrawData& data);

  private:
    // Shapes (every corner on the atlas's white texel) are drawn without
    // looking the atlas up: its filtering is a software renderer's dearest
    // part of the UI, and the white texel changes nothing.
    unsigned textured_ = 0, solid_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
};

}  // namespace eng
