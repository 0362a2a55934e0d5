#include "engine/render/gl_program.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/write_file.h"

namespace eng {

namespace {

namespace fsys = std::filesystem;

// A linked program as the driver hands it out.
struct Binary {
    GLenum format = 0;
    std::vector<char> bytes;
};

GLuint compile(GLenum type, const char* src, const char* what, bool report) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok && report) {
        char msg[1024] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log(std::string("renderer: the ") + what + " shader does not compile: " + msg);
    }
    return s;
}

// Compiles and links in the current context. `report`: a shader that does
// not build is logged.
GLuint build(const char* vs, const char* fs, const char* what, bool retrievable, bool report) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs, what, report);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, what, report);
    glAttachShader(p, v);
    glAttachShader(p, f);
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

bool linked(GLuint p) {
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok != 0;
}

bool binary_of(GLuint p, Binary& out) {
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    out.bytes.assign(size_t(length), 0);
    glGetProgramBinary(p, length, &length, &out.format, out.bytes.data());
    if (glGetError() != GL_NO_ERROR || length <= 0) return false;
    out.bytes.resize(size_t(length));
    return true;
}

// The program in the current context, or 0 when the driver does not take it.
GLuint from_binary(const Binary& b) {
    if (b.bytes.empty()) return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, b.format, b.bytes.data(), GLsizei(b.bytes.size()));
    if (linked(p)) return p;
    glDeleteProgram(p);
    return 0;
}

// --- compiling aside ---------------------------------------------------------
//
// Once started, the GLSL compiler keeps several megabytes (the built-in
// functions, for one) for as long as the context it ran in lives. Programs
// not kept from an earlier run are therefore compiled in a context of their
// own, on the same window, and handed to the game's as binaries; that
// context goes, and the compiler's memory with it, in
// release_shader_compiler().

struct Aside {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool failed = false;  // no second context here: compile in the game's
};
Aside& aside() {
    static Aside a;
    return a;
}

// Links the program in the context aside and returns its binary; false
// (the game's context current again in any case) when that cannot be done.
bool link_aside(const char* vs, const char* fs, const char* what, Binary& out) {
    Aside& a = aside();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext game = SDL_GL_GetCurrentContext();
    if (a.failed || !window || !game) return false;
    if (a.context && a.window != window) release_shader_compiler();
    if (!a.context) {
        // Made with the attributes the game's was, and current at once.
        a.context = SDL_GL_CreateContext(window);
        a.window = window;
        if (!a.context) {
            a.failed = true;
            SDL_GL_MakeCurrent(window, game);
            return false;
        }
    } else if (SDL_GL_MakeCurrent(window, a.context) != 0) {
        a.failed = true;
        SDL_GL_MakeCurrent(window, game);
        return false;
    }
    const GLuint p = build(vs, fs, what, true, false);
    const bool ok = linked(p) && binary_of(p, out);
    glDeleteProgram(p);
    SDL_GL_MakeCurrent(window, game);
    return ok;
}

// --- kept between runs -------------------------------------------------------

// zlib's two checksums of `text`, as one number: the same on every run,
// unlike std::hash.
uint64_t checksum(const std::string& text) {
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    const auto n = uInt(text.size());
    const uint64_t high = crc32(0, bytes, n);
    return high << 32 | adler32(1, bytes, n);
}

constexpr char kMagic[8] = {'P', 'A', 'W', 'S', 'H', 'D', 'R', '1'};

struct CacheHeader {
    char magic[8];
    uint64_t check;  // the checksums of what the program is made from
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

// The kept binary, or an empty one.
Binary load(const fsys::path& file, uint64_t check) {
    Binary b;
    std::ifstream in(file, std::ios::binary);
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) ||
        std::string(h.magic, sizeof h.magic) != std::string(kMagic, sizeof kMagic) ||
        h.check != check)
        return b;
    b.format = h.format;
    b.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return b;
}

// The kept programs this run has asked for.
std::vector<fsys::path>& asked() {
    static std::vector<fsys::path> files;
    return files;
}

// Forgets what an older version of the game (or an older driver) kept: the
// files this run did not ask for, once a month has passed since they were
// written. The month spares another build of the game played now and then
// beside this one; a file forgotten costs only a compile. Half-written files
// a run left behind when it was killed go after a day.
void prune(const fsys::path& dir) {
    using namespace std::chrono;
    std::error_code ec;
    const auto now = fsys::file_time_type::clock::now();
    for (const auto& e : fsys::directory_iterator(dir, ec)) {
        const fsys::path& f = e.path();
        const bool part = f.extension() == ".part";
        if (f.extension() != ".bin" && !part) continue;
        if (std::find(asked().begin(), asked().end(), f) != asked().end()) continue;
        const auto written = e.last_write_time(ec);
        if (ec || now - written < (part ? hours(24) : hours(24 * 30))) continue;
        fsys::remove(f, ec);
    }
}

void store(const fsys::path& file, uint64_t check, const Binary& b) {
    std::error_code ec;
    fsys::create_directories(file.parent_path(), ec);
    CacheHeader h{};
    std::copy(kMagic, kMagic + sizeof kMagic, h.magic);
    h.check = check;
    h.format = uint32_t(b.format);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(b.bytes.data(), b.bytes.size());
    // Never half a file, so that a game started meanwhile never reads one.
    std::string why;
    write_file(file.string(), bytes, why);
}

}  // namespace

unsigned gl_program(const char* vs, const char* fs, const char* what) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
        const GLuint p = build(vs, fs, what, false, true);
        if (!linked(p)) log(std::string("renderer: the ") + what + " shader does not link");
        return p;
    }
    const fsys::path dir = cache_dir();
    const std::string made_from = gl_text(GL_VENDOR) + '\n' + gl_text(GL_RENDERER) + '\n' +
                                  gl_text(GL_VERSION) + '\n' + vs + '\n' + fs;
    // Named by the checksums of what the program is made from; the file
    // holds them again, so one copied under another name is refused.
    const uint64_t check = checksum(made_from);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(check));
    const fsys::path file = dir.empty() ? fsys::path() : dir / name;
    if (!file.empty() && std::find(asked().begin(), asked().end(), file) == asked().end())
        asked().push_back(file);

    // Kept from an earlier run: taken as it is, nothing compiled.
    if (!file.empty())
        if (const GLuint p = from_binary(load(file, check))) return p;
    // Else compiled aside, kept, and taken.
    Binary b;
    if (link_aside(vs, fs, what, b))
        if (const GLuint p = from_binary(b)) {
            if (!file.empty()) store(file, check, b);
            return p;
        }
    // Else (no second context, or a shader that does not build) compiled
    // here, where what does not build is logged.
    const GLuint p = build(vs, fs, what, true, true);
    if (!linked(p))
        log(std::string("renderer: the ") + what + " shader does not link");
    else if (!file.empty() && binary_of(p, b))
        store(file, check, b);
    return p;
}

void release_shader_compiler() {
    static bool pruned = false;
    if (!pruned && !cache_dir().empty()) prune(cache_dir());
    pruned = true;
    Aside& a = aside();
    if (!a.context) return;
    SDL_GL_DeleteContext(a.context);  // never left current: the game's stays so
    a.context = nullptr;
    a.window = nullptr;
}

}  // namespace eng
