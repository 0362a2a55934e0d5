// A GL shader program from vertex and fragment source. A shader that does
// not build is logged with `what` and the driver's message; the program is
// returned all the same (it then draws nothing).
//
// Where the driver can hand a linked program out, it is kept in
// $XDG_CACHE_HOME/pawmont/shaders (or ~/.cache/pawmont/shaders), by its
// sources and the driver, and taken from there on later runs instead of being
// compiled again; one the driver no longer takes (after an upgrade, say), or
// a damaged file, is compiled and kept anew. A program compiled is compiled
// in a GL context of its own on the current window and handed over: the GLSL
// compiler keeps several megabytes for as long as the context it ran in lives.
#pragma once

namespace eng {

unsigned gl_program(const char* vertex_source, const char* fragment_source, const char* what);

// The vertex shader of a pass over the whole window: four corners drawn as a
// strip (glDrawArrays(GL_TRIANGLE_STRIP, 0, 4), no buffers), each with its
// texture coordinate in `v_uv`.
inline constexpr const char* kWindowPassVs = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 corner = vec2((gl_VertexID % 2 == 0) ? -1.0 : 1.0, (gl_VertexID >= 2) ? 1.0 : -1.0);
    v_uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Lets go of the context programs are compiled in, and of the compiler's
// memory with it, once the programs are made. A program made later starts
// it again. The first call also forgets kept programs that this run did not
// ask for and that were written over a month ago (an older version's).
void release_shader_compiler();

}  // namespace eng
