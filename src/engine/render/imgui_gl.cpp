/*
 * Draws ImGui's frame geometry through OpenGL. The constructor makes two programs sharing one
 * vertex shader, a vertex array with its buffers, and the font texture, whose id it gives to
 * ImGui. draw() refills the buffers for each draw list, then splits each command's triangles into
 * runs for one program or the other. That split relies on commands handing back the same font id,
 * and the destructor frees all the GL objects.
 */
#include "engine/render/imgui_gl.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
#include <string>

#include "engine/render/gl_program.h"

namespace eng {
namespace {

// The fixed locations match the constructor's attribute pointers, so one vertex array serves both
// programs.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

const char* kTexturedFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";

const char* kSolidFs = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace

ImGuiGl::ImGuiGl() {
    textured_ = gl_program(kVs, kTexturedFs, "UI");
    solid_ = gl_program(kVs, kSolidFs, "UI shapes");
    glUseProgram(textured_);
    // The sampler's unit stays with the program, so draw() need not set it again.
    glUniform1i(glGetUniformLocation(textured_, "u_tex"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index buffer binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    // The atlas is coverage only: one byte a texel, drawn as white with that
    // alpha, as ImGui's RGBA copy would be, at a quarter of the memory. Once
    // it is on the GPU the CPU's copy is let go.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint white_with_alpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_alpha);
    // Rows are packed one byte a texel. With GL's default alignment of 4, a width of 510 would be
    // read as rows of 512 and the glyphs would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // `pixels` points into the atlas's own memory, so this has to follow the upload.
    io.Fonts->ClearTexData();
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(font_)));
}

ImGuiGl::~ImGuiGl() {
    glDeleteTextures(1, &font_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(textured_);
    glDeleteProgram(solid_);
}

void ImGuiGl::draw(const ImDrawData& d) {
    const float fb_w = d.DisplaySize.x * d.FramebufferScale.x;
    const float fb_h = d.DisplaySize.y * d.FramebufferScale.y;
    // An empty window would also make the projection below divide by zero.
    if (fb_w <= 0 || fb_h <= 0 || d.TotalVtxCount == 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha adds up as coverage: 0.5 over 0.5 leaves 0.75, where the colour factors would leave
    // 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, GLsizei(fb_w), GLsizei(fb_h));
    // Window points to clip space, y down.
    const float l = d.DisplayPos.x, r = d.DisplayPos.x + d.DisplaySize.x;
    const float t = d.DisplayPos.y, b = d.DisplayPos.y + d.DisplaySize.y;
    // Column by column. For 800 by 600 points at origin 0, (0, 0) goes to (-1, 1) and (400, 300)
    // to (0, 0).
    const float proj[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                            0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                            0,           1};
    for (const unsigned p : {textured_, solid_}) {
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "u_proj"), 1, GL_FALSE, proj);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const ImVec2 scale = d.FramebufferScale, origin = d.DisplayPos;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const GLenum index_type = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < d.CmdListsCount; ++n) {
        const ImDrawList* list = d.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callback commands are skipped, not called.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x;
            const float y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x;
            const float y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts rows from the bottom. At scale 2 and fb_h 1200, a clip from (10, 20) to
            // (110, 70) gives x 20, y 1200 - 140 = 1060, 200 wide and 100 high.
            glScissor(GLint(x0), GLint(fb_h - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            const GLuint tex = GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            glBindTexture(GL_TEXTURE_2D, tex);
            // The command in runs of shapes and of the rest, drawn in order.
            const ImDrawVert* v = list->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            // Tests the triangle whose first index is `at`; one corner off the white texel, or
            // another texture, makes it textured.
            const auto shape = [&](unsigned at) {
                if (tex != font_) return false;
                for (unsigned k = at; k < at + 3; ++k) {
                    const ImVec2 uv = v[idx[k]].uv;
                    if (uv.x != white.x || uv.y != white.y) return false;
                }
                return true;
            };
            unsigned start = 0;
            bool solid = shape(0);
            // A run is drawn when the kind changes or the command ends. With 12 indices, two
            // shapes then two glyph triangles, it draws 0 to 6 solid and 6 to 12 textured.
            for (unsigned at = 3; at <= cmd.ElemCount; at += 3) {
                const bool last = at == cmd.ElemCount;
                // Past the last triangle there are no indices of this command to test.
                const bool next = !last && shape(at);
                if (!last && next == solid) continue;
                glUseProgram(solid ? solid_ : textured_);
                // Indices count from the command's VtxOffset, hence the base vertex; the pointer
                // is a byte offset into the index buffer.
                glDrawElementsBaseVertex(
                    GL_TRIANGLES, GLsizei(at - start), index_type,
                    reinterpret_cast<void*>(intptr_t((cmd.IdxOffset + start) * sizeof(ImDrawIdx))),
                    GLint(cmd.VtxOffset));
                start = at;
                solid = next;
            }
        }
    }
    // Left on, the last clip rectangle would also limit later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace eng
