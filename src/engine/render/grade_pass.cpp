/*
 * Recolours the finished picture in the window's back buffer. The constructor builds the program,
 * a texture and an empty vertex array; apply() copies the back buffer into that texture and draws
 * it back over the whole window through the shader. It must therefore run after everything it
 * should tint and before the swap, with the same GL context current throughout.
 */
#include "engine/render/grade_pass.h"

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"

namespace eng {
namespace {

// 1 warm: reds up, blues down, the shadows lifted a touch towards amber.
// 2 black and white: luminance with a little more contrast.
// 3 vignette: the corners fall off softly, round whatever the window's shape.
const char* kGradeFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
uniform int u_look;
uniform float u_aspect;
out vec4 o_color;
void main() {
    vec3 c = texture(u_picture, v_uv).rgb;
    if (u_look == 1) {
        c = c * vec3(1.08, 1.0, 0.84) + vec3(0.035, 0.015, 0.0);
    } else if (u_look == 2) {
        float y = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = vec3((y - 0.5) * 1.12 + 0.5);
    } else if (u_look == 3) {
        vec2 d = (v_uv - 0.5) * vec2(u_aspect, 1.0);
        float r = length(d) / length(vec2(u_aspect, 1.0) * 0.5);
        c *= mix(1.0, 0.45, smoothstep(0.45, 1.1, r));
    }
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

GradePass::GradePass() {
    program_ = gl_program(kWindowPassVs, kGradeFs, "colour grade");
    GLuint t = 0, v = 0;
    glGenTextures(1, &t);
    glGenVertexArrays(1, &v);
    texture_ = t, vao_ = v;
    glBindTexture(GL_TEXTURE_2D, t);
    // Without this the default filter expects mipmaps, which are never made, and the texture would
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GradePass::~GradePass() {
    const GLuint t = texture_, v = vao_;
    glDeleteTextures(1, &t);
    glDeleteVertexArrays(1, &v);
    glDeleteProgram(program_);
}

void GradePass::apply(Look look, int w, int h) {
    // Past this point h is above zero, so the aspect division below is sound.
    if (look == Look::Plain || w <= 0 || h <= 0 || !program_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Storage is remade only when the size changes; the copy below must fit inside it.
    if (w != width_ || h != height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        width_ = w, height_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glViewport(0, 0, w, h);
    // These three stay off, and framebuffer 0 stays bound, after the call.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_picture"), 0);
    glUniform1i(glGetUniformLocation(program_, "u_look"), int(look));
    // At 1920x1080 this is about 1.78; a corner then has r = 1 and keeps about 0.49 of its
    // brightness.
    glUniform1f(glGetUniformLocation(program_, "u_aspect"), float(w) / float(h));
    // A core profile draws nothing without a vertex array bound, even an empty one.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace eng
