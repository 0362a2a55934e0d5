#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/log.h"

namespace eng {

static GLuint compile(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log(std::string("renderer: the ") + what + " shader does not compile: " + msg);
    }
    return s;
}

unsigned gl_program(const char* vs, const char* fs, const char* what) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) log(std::string("renderer: the ") + what + " shader does not link");
    return p;
}

}  // namespace eng
