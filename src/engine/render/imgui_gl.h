// Draws Dear ImGui's draw lists with OpenGL 3.3: one small shader, the font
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
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
    int proj_ = -1, tex_ = -1;
};

}  // namespace eng
