#include "engine/render/gl_program.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace eng {

namespace {

namespace fsys = std::filesystem;

GLuint compile(GLenum type, const char* src, const char* what) {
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

// FNV-1a, 64 bits: the same on every run, unlike std::hash.
uint64_t fnv(const std::string& text, uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

constexpr char kMagic[8] = {'P', 'A', 'W', 'S', 'H', 'D', 'R', '1'};

struct CacheHeader {
    char magic[8];
    uint64_t check;  // a second hash of what the program is made from
    uint32_t format;
};

std::string gl_text(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// Where linked programs are kept between runs, or empty for nowhere.
fsys::path cache_dir() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
        return fsys::path(x) / "pawmont" / "shaders";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fsys::path(h) / ".cache" / "pawmont" / "shaders";
    return {};
}

// A program from the cache, or 0 when it has none that this driver takes.
GLuint load_cached(const fsys::path& file, uint64_t check) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) ||
        std::string(h.magic, sizeof h.magic) != std::string(kMagic, sizeof kMagic) ||
        h.check != check)
        return 0;
    const std::vector<char> binary((std::istreambuf_iterator<char>(in)), {});
    if (binary.empty()) return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, GLenum(h.format), binary.data(), GLsizei(binary.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    // Another driver's (an upgrade, another machine): made again from source.
    glDeleteProgram(p);
    return 0;
}

void store(const fsys::path& file, uint64_t check, GLuint p) {
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(size_t(length), 0);
    GLenum format = 0;
    glGetProgramBinary(p, length, &length, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || length <= 0) return;
    std::error_code ec;
    fsys::create_directories(file.parent_path(), ec);
    // Written aside and moved into place, so that a game started meanwhile
    // never reads half a file.
    const fsys::path part = file.string() + "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        CacheHeader h{};
        std::copy(kMagic, kMagic + sizeof kMagic, h.magic);
        h.check = check;
        h.format = uint32_t(format);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(binary.data(), length);
        if (!out) {
            out.close();
            fsys::remove(part, ec);
            return;
        }
    }
    fsys::rename(part, file, ec);
    if (ec) fsys::remove(part, ec);
}

}  // namespace

unsigned gl_program(const char* vs, const char* fs, const char* what) {
    // A program the driver linked on an earlier run is taken as it was: the
    // GLSL compiler, and the few megabytes it keeps for as long as the
    // context lives, are then never started.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    const fsys::path dir = formats > 0 ? cache_dir() : fsys::path();
    const std::string made_from = gl_text(GL_VENDOR) + '\n' + gl_text(GL_RENDERER) + '\n' +
                                  gl_text(GL_VERSION) + '\n' + vs + '\n' + fs;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(fnv(made_from)));
    const uint64_t check = fnv(made_from, 0x84222325cbf29ce4ull);
    const fsys::path file = dir.empty() ? fsys::path() : dir / name;
    if (!file.empty())
        if (GLuint p = load_cached(file, check)) return p;

    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    glAttachShader(p, v);
    glAttachShader(p, f);
    if (!file.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
        log(std::string("renderer: the ") + what + " shader does not link");
    else if (!file.empty())
        store(file, check, p);
    return p;
}

}  // namespace eng
