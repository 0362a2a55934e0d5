#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/cutaway.h"
#include "engine/render/gl_program.h"
#include "engine/render/line.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/pose_history.h"
#include "engine/render/surfaces.h"
#include "engine/scene.h"

namespace eng {
namespace {

// The shadow map's size for a full-size picture. A smaller picture gets a
// map as much smaller, so a shadow's edge keeps the same width in pixels
// while the map costs a software renderer a quarter at half size.
constexpr int kShadowSize = 1024;
constexpr float kShadowReach = 9;                           // metres around the point looked at
const Vec3 kSun = glm::normalize(Vec3(0.45f, 1.0f, 0.3f));  // towards the sun

// Lighting is worked out per vertex: the meshes are low-poly solids with flat
// faces, where it looks the same as per pixel, and a software renderer pays
// for every instruction of the pixel shader, and for every value it passes
// to it, a million times a frame. With shadows, the pixel shader is left with
// the shadow look-up and the contact darkening; without, with nothing: the
// contact darkening is then worked out per vertex too, so on tall faces it
// spreads over their whole height. The fog is mixed in per vertex.
// The surface's picture is the one look-up every pixel pays for: it multiplies
// the light, and the fog is added after it.
// Both shaders are built with SHADOWS defined or not.
const char* kMeshVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_uv;
uniform mat4 u_view_proj;
uniform mat4 u_light_vp;
uniform vec3 u_sun;
uniform vec3 u_eye;
uniform vec3 u_fog;
uniform float u_fog_near;
uniform float u_fog_far;
#ifdef SHADOWS
out vec4 v_ambient;  // what the sky and the ground light, faded by the fog; the alpha
out vec3 v_direct;   // what the sun lights, where nothing shades it, faded
out vec4 v_light;    // the point in the shadow map, its depth biased; w: how far
                     // towards the map's edge, where shadows fade out
out float v_height;
#else
out vec4 v_color;    // all of it, faded by the fog
#endif
out vec4 v_uv;       // where in which picture; w: how much the fog hides
// Contact shading: things darken a little where they meet the floor.
float contact(float height) { return mix(0.78, 1.0, smoothstep(0.0, 0.45, height)); }
void main() {
    vec3 n = normalize(a_nrm);
    float ndl = max(dot(n, u_sun), 0.0);
    vec3 sky = vec3(0.62, 0.72, 0.88);
    vec3 ground = vec3(0.42, 0.36, 0.30);
    vec3 view = normalize(u_eye - a_pos);
    // x to the 24th by squaring: pow() is dear on a software renderer.
    float h = max(dot(n, normalize(u_sun + view)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    float shine = h8 * h8 * h8 * 0.18;
    float edge = 1.0 - max(dot(n, view), 0.0);
    float rim = edge * edge * edge * 0.12;
    float fog = clamp((length(u_eye - a_pos) - u_fog_near) / (u_fog_far - u_fog_near), 0.0, 1.0);
    // Upright faces see less of the sky low down: walls shade towards the floor.
    float low = mix(0.8, 1.0, clamp(a_pos.y / 2.4, 0.0, 1.0));
    float open = mix(low, 1.0, abs(n.y));
    // A soft fill from the side away from the sun, as if bounced off the
    // ground: faces in the sun's shade keep their shape instead of going flat.
    float fill = max(dot(n, normalize(vec3(-u_sun.x, 0.2, -u_sun.z))), 0.0) * 0.22;
    vec3 ambient = a_color.rgb * (mix(ground, sky, n.y * 0.5 + 0.5) * 0.72 * open + fill) +
                   vec3(rim);
    vec3 direct = a_color.rgb * vec3(1.0, 0.95, 0.86) * ndl * 0.8 + vec3(shine);
#ifdef SHADOWS
    v_ambient = vec4(ambient * (1.0 - fog), a_color.a);
    v_direct = direct * (1.0 - fog);
    // The bias grows on faces slanting away from the sun, where a face would
    // otherwise shade itself in stripes.
    vec4 l = u_light_vp * vec4(a_pos, 1.0);
    v_light = vec4(l.xy * 0.5 + 0.5, min(l.z * 0.5 + 0.5, 1.0) - 0.0015 - 0.003 * (1.0 - ndl),
                   smoothstep(0.7, 1.0, max(abs(l.x), abs(l.y))));
    v_height = a_pos.y;
#else
    v_color = vec4((ambient * contact(a_pos.y) + direct) * (1.0 - fog), a_color.a);
#endif
    v_uv = vec4(a_uv, fog);
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";

const char* kMeshFs = R"(
#ifdef SHADOWS
in vec4 v_ambient;
in vec3 v_direct;
in vec4 v_light;
in float v_height;
uniform sampler2DShadow u_shadow;
#else
in vec4 v_color;
#endif
in vec4 v_uv;
uniform sampler2DArray u_surfaces;
uniform vec3 u_fog;
out vec4 o_color;
void main() {
    vec3 pattern = texture(u_surfaces, v_uv.xyz).rgb;
#ifdef SHADOWS
    float contact = mix(0.78, 1.0, smoothstep(0.0, 0.45, v_height));
    float lit = max(texture(u_shadow, v_light.xyz), v_light.w);
    o_color = vec4((v_ambient.rgb * contact + v_direct * lit) * pattern + u_fog * v_uv.w,
                   v_ambient.a);
#else
    o_color = vec4(v_color.rgb * pattern + u_fog * v_uv.w, v_color.a);
#endif
}
)";

// One of the mesh shaders' sources, with shadows or without.
std::string mesh_source(const char* body, bool shadows) {
    return std::string("#version 330 core\n") + (shadows ? "#define SHADOWS\n" : "") + body;
}

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
uniform mat4 u_light_vp;
void main() { gl_Position = u_light_vp * vec4(a_pos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// The sky: a band from the horizon (u_horizon, in clip space) to the top of
// the picture, drawn as a strip of four corners.
const char* kSkyVs = R"(#version 330 core
uniform float u_horizon;
out float v_y;
void main() {
    float top = (gl_VertexID >= 2) ? 1.0 : 0.0;
    v_y = top;
    gl_Position = vec4((gl_VertexID % 2 == 0) ? -1.0 : 1.0, mix(u_horizon, 1.0, top), 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in float v_y;
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec4 o_color;
void main() { o_color = vec4(mix(u_bottom, u_top, clamp(v_y, 0.0, 1.0)), 1.0); }
)";

// The 3D picture stretched (or at full size, copied) over the whole window,
// as a strip of four corners. A software renderer does this in three
// quarters of the time its framebuffer blit takes.
const char* kStretchVs = kWindowPassVs;

const char* kStretchFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_color;
void main() { o_color = texture(u_picture, v_uv); }
)";

// The same with the stair-steps of edges smoothed (fast approximate
// anti-aliasing): where the four diagonal neighbours' brightness says a pixel
// lies on an edge, it is blended along that edge from two to four samples in
// between texels. The test reads the pixel and its neighbours whole
// (texelFetch, clamped at the picture's edge as the filtered look-ups were):
// a software renderer pays for filtering even where a sample lands on a
// texel's centre, and those five reads are a third of the pass.
const char* kSmoothEdgesFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(ivec2 p, ivec2 last) { return texelFetch(u_picture, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 size = textureSize(u_picture, 0);
    vec2 texel = 1.0 / vec2(size);
    ivec2 p = ivec2(gl_FragCoord.xy), last = size - 1;
    vec3 m = at(p, last);
    float nw = luma(at(p + ivec2(-1, -1), last));
    float ne = luma(at(p + ivec2(1, -1), last));
    float sw = luma(at(p + ivec2(-1, 1), last));
    float se = luma(at(p + ivec2(1, 1), last));
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        o_color = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * texel;
    vec3 a = 0.5 * (texture(u_picture, v_uv - dir / 6.0).rgb +
                    texture(u_picture, v_uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(u_picture, v_uv - dir * 0.5).rgb +
                               texture(u_picture, v_uv + dir * 0.5).rgb);
    float lb = luma(b);
    o_color = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_size;
uniform mat4 u_view_proj;
uniform float u_scale;
out vec4 v_color;
void main() {
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
    gl_PointSize = clamp(a_size * u_scale / max(gl_Position.w, 0.1), 1.0, 96.0);
    v_color = a_color;
}
)";

const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
void main() {
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
    v_color = a_color;
}
)";

const char* kLineFs = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

const char* kParticleFs = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - r * r));
}
)";

// A vertex of the frame's merged geometry: placed in the world, coloured,
// with its place in its surface's picture (u, v, layer).
struct Vertex {
    float pos[3];
    float nrm[3];
    uint8_t color[4];
    float uv[3];
};

struct Particle {
    Vec3 pos, vel;
    float age, life, size, gravity;
    Vec4 color, end_color;
};

struct EmitterState {
    Ref<ParticleEmitter> ref;
    bool was_active = false;
    float owed = 0;  // fractional particles carried to the next frame
    unsigned long long frame = 0;
};

}  // namespace

struct Renderer::Impl {
    GLuint mesh_prog = 0, unshadowed_prog = 0, depth_prog = 0, sky_prog = 0, particle_prog = 0,
           line_prog = 0, stretch_prog = 0, smooth_edges_prog = 0;
    GLuint shadow_fbo = 0, shadow_tex = 0, surface_tex = 0;
    GLuint empty_vao = 0, particle_vao = 0, particle_vbo = 0;
    GLuint scene_vao = 0, scene_vbo = 0, scene_ibo = 0;
    RenderStats stats;

    // Every mesh of the frame, placed in the world on the CPU and drawn in a
    // few calls: a software renderer pays more per draw call than for the few
    // tens of thousands of vertices the levels have. See gather() for the
    // order of the indices.
    std::vector<Vertex> verts;
    std::vector<uint32_t> indices;
    GLsizei seen_count = 0, both_count = 0, shade_count = 0, clear_count = 0;

    std::vector<Particle> particles;
    std::unordered_map<const ParticleEmitter*, EmitterState> emitters;
    std::mt19937 rng{7};
    float scale = 1;
    bool smooth = true;
    bool antialias = false;
    bool shadows = true;
    bool soft_shadows = true;
    bool soft_filter = true;  // as the shadow map's texture is set
    int shadow_size = 0;      // of the shadow map's texture
    GLuint picture_fbo = 0, picture_color = 0, picture_depth = 0;
    GLint picture_filter = 0;  // as the picture's texture is set
    int picture_w = 0, picture_h = 0;
    bool picture_failed = false;  // the driver made none: said once, not tried again

    // Sixteen bits of depth: a step is 1.4 mm across the sun's 89 m, far
    // under the shadow's bias, at half the memory and writes of 24.
    void size_shadow_map(int size) {
        glBindTexture(GL_TEXTURE_2D, shadow_tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        shadow_size = size;
    }

    // The framebuffer the 3D picture is drawn into, made at this size; 0
    // when the driver cannot make one.
    // The window keeps no depth of its own: a software renderer copies and
    // stretches a plain picture into a window without one on a quick path
    // of its own, at half the cost of its usual one. The picture's texture
    // is asked for unsized, in the window's byte order, so that it is kept
    // as the window is, which that path needs too.
    GLuint picture_target(int w, int h) {
        if (picture_fbo && picture_w == w && picture_h == h) return picture_fbo;
        release_picture();
        glGenFramebuffers(1, &picture_fbo);
        glGenTextures(1, &picture_color);
        glGenRenderbuffers(1, &picture_depth);
        glBindTexture(GL_TEXTURE_2D, picture_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        picture_filter = 0;  // set when it is first stretched
        glBindRenderbuffer(GL_RENDERBUFFER, picture_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, picture_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_color,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  picture_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("renderer: cannot draw the 3D picture aside; drawing it into the window, at "
                "full size and without depth");
            picture_failed = true;
            release_picture();
            scale = 1;
            return 0;
        }
        picture_w = w;
        picture_h = h;
        return picture_fbo;
    }

    void release_picture() {
        if (picture_fbo) glDeleteFramebuffers(1, &picture_fbo);
        if (picture_color) glDeleteTextures(1, &picture_color);
        if (picture_depth) glDeleteRenderbuffers(1, &picture_depth);
        picture_fbo = picture_color = picture_depth = 0;
        picture_w = picture_h = 0;
    }
    unsigned long long frame_count = 0;

    // What draw_aside() worked out for draw_window().
    struct Frame {
        const Scene* scene = nullptr;
        const Camera* cam = nullptr;
        Vec4 bg{0};
        Vec3 top{0}, bottom{0};
        int w = 0, h = 0, vw = 0, vh = 0;  // the window's size and the picture's
        bool scaled = false;               // drawn smaller than the window
        GLuint target = 0;                 // the picture's framebuffer; 0: the window
        Mat4 view_proj{1}, light_vp{1};
        Vec3 eye{0}, fwd{0};
        float pixels_per_metre = 0;  // a metre from the eye, in the picture
        bool ready = false;          // a camera and a window to draw it in
    } frame;

    Impl() {
        mesh_prog = gl_program(mesh_source(kMeshVs, true).c_str(),
                               mesh_source(kMeshFs, true).c_str(), "mesh");
        unshadowed_prog = gl_program(mesh_source(kMeshVs, false).c_str(),
                                     mesh_source(kMeshFs, false).c_str(), "mesh without shadows");
        depth_prog = gl_program(kDepthVs, kDepthFs, "shadow");
        sky_prog = gl_program(kSkyVs, kSkyFs, "sky");
        stretch_prog = gl_program(kStretchVs, kStretchFs, "stretch");
        smooth_edges_prog = gl_program(kStretchVs, kSmoothEdgesFs, "smooth edges");
        particle_prog = gl_program(kParticleVs, kParticleFs, "particle");
        line_prog = gl_program(kLineVs, kLineFs, "line");
        glGenVertexArrays(1, &empty_vao);
        glGenVertexArrays(1, &scene_vao);
        glGenBuffers(1, &scene_vbo);
        glGenBuffers(1, &scene_ibo);
        glBindVertexArray(scene_vao);
        glBindBuffer(GL_ARRAY_BUFFER, scene_vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene_ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, nrm)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindVertexArray(0);

        // The surface pictures, one layer each, mipmapped so that far floors
        // do not shimmer. One mip level a pixel, blended within it: blending
        // between two levels as well costs a software renderer twice the reads.
        // The smaller copies are made here: a software renderer's own
        // (glGenerateMipmap) took a quarter of the start-up.
        glGenTextures(1, &surface_tex);
        glBindTexture(GL_TEXTURE_2D_ARRAY, surface_tex);
        std::vector<std::vector<uint8_t>> layers;
        for (int i = 0; i < kSurfaceCount; ++i) layers.push_back(paint_surface(Surface(i)));
        for (int level = 0, size = kSurfaceSize;; ++level, size /= 2) {
            std::vector<uint8_t> all;
            for (const std::vector<uint8_t>& px : layers)
                all.insert(all.end(), px.begin(), px.end());
            glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, kSurfaceCount, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, all.data());
            if (size == 1) break;
            for (std::vector<uint8_t>& px : layers) px = halve_surface(px, size);
        }
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

        glGenTextures(1, &shadow_tex);
        size_shadow_map(kShadowSize);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float far_depth[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far_depth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadow_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log("renderer: no shadow map on this driver");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        glGenVertexArrays(1, &particle_vao);
        glGenBuffers(1, &particle_vbo);
        glBindVertexArray(particle_vao);
        glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
        const GLsizei stride = sizeof(float) * 8;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(sizeof(float) * 3));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(sizeof(float) * 7));
        glBindVertexArray(0);
    }

    ~Impl() {
        GLuint progs[] = {mesh_prog,     unshadowed_prog, depth_prog,   sky_prog,
                          particle_prog, line_prog,       stretch_prog, smooth_edges_prog};
        for (GLuint p : progs) glDeleteProgram(p);
        glDeleteBuffers(1, &scene_vbo);
        glDeleteBuffers(1, &scene_ibo);
        glDeleteVertexArrays(1, &scene_vao);
        glDeleteBuffers(1, &particle_vbo);
        glDeleteVertexArrays(1, &empty_vao);
        glDeleteVertexArrays(1, &particle_vao);
        glDeleteFramebuffers(1, &shadow_fbo);
        release_picture();

        glDeleteTextures(1, &shadow_tex);
        glDeleteTextures(1, &surface_tex);
    }

    // Appends one mesh placed by `model`, in the renderer's colour and
    // surface and the mesh's own. The pictures are laid on in the object's
    // own axes at its placed size, so they keep their scale on a stretched
    // box and move with what moves.
    void append(const Mesh& m, const Mat4& model, Vec4 color, Surface surface) {
        const uint32_t base = uint32_t(verts.size());
        const glm::mat3 turn(model);
        const Vec3 size = glm::max(
            Vec3(glm::length(turn[0]), glm::length(turn[1]), glm::length(turn[2])), Vec3(1e-6f));
        const auto byte = [](float v) {
            return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const Vec3 p = Vec3(model * Vec4(m.positions[i], 1));
            const Vec3 local_n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
            Vec3 n = turn * local_n;
            const float len = glm::length(n);
            n = len > 1e-8f ? n / len : Vec3(0, 1, 0);
            const Vec4 c = i < m.colors.size() ? color * m.colors[i] : color;
            const Surface sf = i < m.surfaces.size() ? m.surfaces[i] : surface;
            const Vec2 uv = box_uv(m.positions[i] * size, local_n / size, surface_repeat(sf));
            verts.push_back({{p.x, p.y, p.z},
                             {n.x, n.y, n.z},
                             {byte(c.r), byte(c.g), byte(c.b), byte(c.a)},
                             {uv.x, uv.y, float(sf)}});
        }
        // A mirroring placement turns the triangles inside out; back faces
        // are culled, so wind them back.
        if (glm::determinant(turn) < 0) {
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                indices.insert(indices.end(), {base + m.indices[i], base + m.indices[i + 2],
                                               base + m.indices[i + 1]});
        } else {
            for (uint32_t i : m.indices) indices.push_back(base + i);
        }
    }

    // Puts the frame's meshes into one buffer, leaving out what neither the
    // camera nor the sun's shadow box sees. `focus`, when given, is two points
    // the camera follows (above the dog and at its feet): what stands between
    // them and the eye is left out of the picture but still casts its shadow.
    // `pixels_per_metre` is how many window pixels a metre spans a metre from
    // the eye; it picks the coarse stand-ins of what is small on screen.
    void gather(const Scene& s, const PoseHistory* poses, Vec3 eye, const Vec3* focus,
                const Mat4& view_proj, const Mat4& light_vp, float pixels_per_metre) {
        struct Item {
            const MeshRenderer* mr;
            const Mesh* mesh;  // the renderer's mesh, or its stand-in when small on screen
            Mat4 model;
            Vec3 lo{0}, hi{0};  // its box in the world
        };
        // seen: in the picture only; both: in the picture and casting a
        // shadow into it; shade: casting only; clear: see-through, in the picture.
        std::vector<Item> seen, both, shade, clear;
        const ViewVolume view(view_proj), sun(light_vp);
        s.each_created<MeshRenderer>([&](const MeshRenderer* mr) {
            if (!mr->active_and_enabled() || !mr->mesh || mr->mesh->indices.empty()) return;
            const Object& o = *mr->object();
            Item it{mr, mr->mesh.get(), poses ? poses->world(o) : o.world_matrix()};
            Vec3& lo = it.lo;
            Vec3& hi = it.hi;
            world_bounds(it.model, mr->mesh->bounds_min, mr->mesh->bounds_max, lo, hi);
            const float away = std::max(glm::length((lo + hi) * 0.5f - eye), 0.01f);
            it.mesh = &mr->mesh->for_size(glm::length(hi - lo) * pixels_per_metre / away);
            bool in_view = !view.excludes(lo, hi);
            if (in_view && focus &&
                (blocks_view(eye, focus[0], lo, hi, kNearFocus) ||
                 blocks_view(eye, focus[1], lo, hi) || under_view(eye, focus[1], lo, hi)))
                in_view = false;
            if (mr->color.a < 0.99f) {
                if (in_view) clear.push_back(it);
                return;
            }
            const bool casts = shadows && !mr->on_ground && !sun.excludes(lo, hi);
            if (in_view) {
                (casts ? both : seen).push_back(it);
            } else if (casts) {
                // Only its shadow shows, and a rough one will do: it is drawn
                // as if just under the usual size for a first stand-in.
                it.mesh = &mr->mesh->for_size(kCoarseBelowPixels - 1);
                shade.push_back(it);
            }
        });
        // Near things first, so the depth test spares the shading of what they
        // hide; what lies on the ground after everything standing on it, the
        // highest (a rug on the floor) first.
        const auto nearer = [&](const Item& a, const Item& b) {
            if (a.mr->on_ground != b.mr->on_ground) return b.mr->on_ground;
            if (a.mr->on_ground) return a.hi.y > b.hi.y;
            return glm::length(Vec3(a.model[3]) - eye) < glm::length(Vec3(b.model[3]) - eye);
        };
        // What is out of the picture is drawn into the shadow map only when
        // its shadow can fall on something in the picture: nothing seen lies
        // lower than the lowest box in it. A software renderer pays for every
        // texel of the shadow map, and the picture waits for it.
        float lowest = FLT_MAX;
        for (const std::vector<Item>* list : {&seen, &both, &clear})
            for (const Item& it : *list) lowest = std::min(lowest, it.lo.y);
        std::erase_if(shade, [&](const Item& it) {
            return !shadow_reaches(view, kSun, it.lo, it.hi, lowest);
        });
        std::sort(seen.begin(), seen.end(), nearer);
        std::sort(both.begin(), both.end(), nearer);
        // See-through things far ones first, so each blends over what lies
        // behind it, whatever order the scene lists them in.
        std::sort(clear.begin(), clear.end(), [&](const Item& a, const Item& b) {
            return glm::length(Vec3(a.model[3]) - eye) > glm::length(Vec3(b.model[3]) - eye);
        });
        verts.clear();
        indices.clear();

        size_t mark = 0;
        auto put = [&](const std::vector<Item>& items) {
            for (const Item& it : items) append(*it.mesh, it.model, it.mr->color, it.mr->surface);
            const GLsizei n = GLsizei(indices.size() - mark);
            mark = indices.size();
            return n;
        };
        // In this order the shadow's casters and the picture's meshes each
        // make one run of indices, and what lies on the ground (all in `seen`)
        // is drawn last.
        shade_count = put(shade);
        both_count = put(both);
        seen_count = put(seen);
        clear_count = put(clear);
        // Fresh storage every frame: writing into the last frame's would wait
        // until the (software) renderer has finished drawing with it.
        glBindBuffer(GL_ARRAY_BUFFER, scene_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
        stats.instances = int(seen.size() + both.size() + clear.size());
        stats.casters = int(both.size() + shade.size());
    }

    // Draws `count` indices of the merged geometry from index `first`.
    void draw_range(GLsizei first, GLsizei count) {
        if (count <= 0) return;
        glBindVertexArray(scene_vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)));
        ++stats.draw_calls;
    }

    // Draws `count` indices from `first` in `parts` runs, each handed to the
    // software renderer's threads as soon as it is set up: they draw one while
    // this thread sets up the next, instead of idling until the whole is.
    void draw_in_parts(GLsizei first, GLsizei count, int parts) {
        const GLsizei triangles = count / 3;
        GLsizei done = 0;
        for (int k = 1; k <= parts; ++k) {
            const GLsizei end = GLsizei(long(triangles) * k / parts) * 3;
            draw_range(first + done, end - done);
            done = end;
            glFlush();
        }
    }

    float uniform01() { return std::uniform_real_distribution<float>(0, 1)(rng); }

    void spawn(const ParticleStyle& st, Vec3 at, int n) {
        for (int i = 0; i < n && particles.size() < 4000; ++i) {
            const float a = uniform01() * 6.2831853f;
            const float up = 1.0f - st.spread * uniform01();
            const float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
            const Vec3 dir(std::cos(a) * side, up, std::sin(a) * side);
            const float r = st.radius * std::sqrt(uniform01());
            const float b = uniform01() * 6.2831853f;
            Particle p;
            p.pos = at + Vec3(std::cos(b) * r, 0, std::sin(b) * r);
            p.vel = dir * st.speed * (0.6f + 0.4f * uniform01());
            p.age = 0;
            p.life = st.life * (0.7f + 0.3f * uniform01());
            p.size = st.size;
            p.gravity = st.gravity;
            p.color = st.color;
            p.end_color = st.end_color;
            particles.push_back(p);
        }
    }

    void update_particles(const Scene& s, float dt) {
        ++frame_count;
        for (ParticleEmitter* em : s.find_all_final<ParticleEmitter>()) {
            EmitterState& st = emitters[em];
            if (st.ref.get() != em) st = EmitterState{em};
            const bool active = em->active_and_enabled() &&
                                (!em->while_active || em->while_active->active_in_hierarchy());

            const Vec3 at = em->object()->position();
            if (active && !st.was_active) spawn(em->style, at, em->style.burst);
            if (active && em->style.rate > 0) {
                st.owed += em->style.rate * dt;
                const int n = int(st.owed);
                st.owed -= float(n);
                spawn(em->style, at, n);
            }
            st.was_active = active;
            st.frame = frame_count;
        }
        std::erase_if(emitters, [&](auto& kv) { return kv.second.frame != frame_count; });
        for (Particle& p : particles) {
            p.age += dt;
            p.vel.y -= p.gravity * dt;
            p.pos += p.vel * dt;
        }
        std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
        stats.particles = int(particles.size());
    }

    // Lines are flat ribbons turned to face the camera, as two triangles per
    // segment; they share the particles' vertex layout (the size is unused).
    void draw_lines(const Scene& s, const Mat4& view_proj, Vec3 eye) {
        std::vector<float> data;
        for (Line* l : s.find_all_final<Line>()) {
            if (!l->active_and_enabled() || l->points.size() < 2) continue;
            const auto& p = l->points;
            const size_t n = p.size();
            auto edge = [&](size_t i, Vec3& left, Vec3& right, Vec4& colour) {
                const float t = float(i) / float(n - 1);
                const Vec3 along = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
                Vec3 side = glm::cross(along, eye - p[i]);
                const float len = glm::length(side);
                side = len > 1e-6f ? side / len : Vec3(0, 1, 0);
                const float half = glm::mix(l->start_width, l->end_width, t) / 2;
                left = p[i] - side * half;
                right = p[i] + side * half;
                colour = glm::mix(l->start_color, l->end_color, t) * l->material.color;
            };
            for (size_t i = 0; i + 1 < n; ++i) {
                Vec3 a0, a1, b0, b1;
                Vec4 ca, cb;
                edge(i, a0, a1, ca);
                edge(i + 1, b0, b1, cb);
                for (auto [pos, c] :
                     {std::pair{a0, ca}, {a1, ca}, {b1, cb}, {a0, ca}, {b1, cb}, {b0, cb}})
                    data.insert(data.end(), {pos.x, pos.y, pos.z, c.r, c.g, c.b, c.a, 0});
            }
        }
        if (data.empty()) return;
        glUseProgram(line_prog);
        glUniformMatrix4fv(glGetUniformLocation(line_prog, "u_view_proj"), 1, GL_FALSE,
                           glm::value_ptr(view_proj));
        glBindVertexArray(particle_vao);
        glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(data.size() / 8));
        glDisable(GL_BLEND);
        ++stats.draw_calls;
    }

    void draw_particles(const Mat4& view_proj, float point_scale) {
        if (particles.empty()) return;
        std::vector<float> data;
        data.reserve(particles.size() * 8);
        for (const Particle& p : particles) {
            const float t = p.age / p.life;
            const Vec4 c = glm::mix(p.color, p.end_color, t);
            data.insert(data.end(), {p.pos.x, p.pos.y, p.pos.z, c.r, c.g, c.b, c.a,
                                     p.size * (1.0f - 0.5f * t)});
        }
        glUseProgram(particle_prog);
        glUniformMatrix4fv(glGetUniformLocation(particle_prog, "u_view_proj"), 1, GL_FALSE,
                           glm::value_ptr(view_proj));
        glUniform1f(glGetUniformLocation(particle_prog, "u_scale"), point_scale);
        glBindVertexArray(particle_vao);
        glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_PROGRAM_POINT_SIZE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_POINTS, 0, GLsizei(particles.size()));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        ++stats.draw_calls;
    }

    // The 3D picture of the frame draw_aside() set up, into its target, to
    // be stretched or copied onto the window.
    void draw_picture() {
        const Frame& fr = frame;
        glBindFramebuffer(GL_FRAMEBUFFER, fr.target);
        glViewport(0, 0, fr.vw, fr.vh);
        glDepthMask(GL_TRUE);
        glClearColor(fr.bottom.r, fr.bottom.g, fr.bottom.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        // Meshes.
        const GLuint p = shadows ? mesh_prog : unshadowed_prog;
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "u_view_proj"), 1, GL_FALSE,
                           glm::value_ptr(fr.view_proj));
        glUniformMatrix4fv(glGetUniformLocation(p, "u_light_vp"), 1, GL_FALSE,
                           glm::value_ptr(fr.light_vp));
        glUniform3fv(glGetUniformLocation(p, "u_sun"), 1, glm::value_ptr(kSun));
        glUniform3fv(glGetUniformLocation(p, "u_eye"), 1, glm::value_ptr(fr.eye));
        glUniform3fv(glGetUniformLocation(p, "u_fog"), 1, glm::value_ptr(fr.bottom));
        glUniform1f(glGetUniformLocation(p, "u_fog_near"), fr.cam->far_clip * 0.35f);
        glUniform1f(glGetUniformLocation(p, "u_fog_far"), fr.cam->far_clip);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadow_tex);
        if (soft_filter != soft_shadows) {
            // Linear filtering of a depth texture with comparison on blends the
            // four nearest texels' results; nearest looks up one.
            const GLint filter = soft_shadows ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            soft_filter = soft_shadows;
        }
        glUniform1i(glGetUniformLocation(p, "u_shadow"), 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, surface_tex);
        glUniform1i(glGetUniformLocation(p, "u_surfaces"), 1);
        glActiveTexture(GL_TEXTURE0);
        draw_in_parts(shade_count, both_count + seen_count, 3);
        // Sky: a gradient from a pale horizon up to the camera's background colour,
        // drawn after the solid meshes and only where none stands (depth still 1).
        // Only above the horizon: a software renderer pays for every pixel a pass
        // covers, even those the depth test then turns away.
        const float horizon = horizon_height(fr.view_proj, fr.eye, fr.fwd);
        if (horizon < 1) {
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            glUseProgram(sky_prog);
            glUniform1f(glGetUniformLocation(sky_prog, "u_horizon"), horizon);
            glUniform3fv(glGetUniformLocation(sky_prog, "u_top"), 1, glm::value_ptr(fr.top));
            glUniform3fv(glGetUniformLocation(sky_prog, "u_bottom"), 1, glm::value_ptr(fr.bottom));
            glBindVertexArray(empty_vao);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++stats.draw_calls;
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
        }

        if (clear_count > 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            draw_range(shade_count + both_count + seen_count, clear_count);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }

        glDisable(GL_CULL_FACE);  // a line's ribbon may face either way
        draw_lines(*fr.scene, fr.view_proj, fr.eye);
        draw_particles(fr.view_proj, fr.pixels_per_metre);
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

RenderStats Renderer::stats() const { return impl_->stats; }

void Renderer::draw(const Scene& s, int w, int h, float real_dt, const PoseHistory* poses) {
    draw_aside(s, w, h, real_dt, poses);
    draw_window();
}

void Renderer::draw_aside(const Scene& s, int w, int h, float real_dt, const PoseHistory* poses) {
    Impl& r = *impl_;
    r.stats = {};
    Impl::Frame& fr = r.frame;
    fr = {};
    fr.scene = &s;
    fr.cam = find_camera(s);
    const Camera* cam = fr.cam;
    fr.bg = cam ? cam->background : Vec4(0.16f, 0.2f, 0.3f, 1);
    // Below the horizon, where nothing stands, lies the sky's pale horizon colour.
    fr.top = Vec3(fr.bg) * 0.85f;
    fr.bottom = glm::mix(Vec3(fr.bg), Vec3(1), 0.45f);
    r.update_particles(s, real_dt);
    fr.w = w;
    fr.h = h;
    if (!cam || w <= 0 || h <= 0) return;  // draw_window() clears the window
    fr.scaled = r.scale < 0.999f;
    fr.vw = fr.scaled ? std::max(1, int(float(w) * r.scale)) : w;
    fr.vh = fr.scaled ? std::max(1, int(float(h) * r.scale)) : h;
    fr.target = r.picture_failed ? 0 : r.picture_target(fr.vw, fr.vh);
    if (!fr.target) fr.scaled = false, fr.vw = w, fr.vh = h;
    const int vh = fr.vh;

    const Mat4 cam_world = poses ? poses->world(*cam->object()) : cam->object()->world_matrix();
    const Vec3 eye = Vec3(cam_world[3]);
    const Vec3 fwd = glm::normalize(Vec3(cam_world[2]));
    fr.eye = eye;
    fr.fwd = fwd;
    const Mat4 view = glm::lookAt(eye, eye + fwd, Vec3(0, 1, 0));
    const float fov = glm::radians(std::clamp(cam->field_of_view, 1.0f, 170.0f));
    const Mat4 proj = glm::perspective(fov, float(w) / float(h), cam->near_clip, cam->far_clip);
    const Mat4 view_proj = proj * view;
    fr.view_proj = view_proj;

    // A camera on a follow rig looks at its rig, above the dog: keep the lines
    // to that point and to the dog's feet clear.
    const Object* rig = cam->object()->parent();
    const FollowCamera* follow = rig ? rig->get<FollowCamera>() : nullptr;
    Vec3 followed[2] = {eye, eye};
    if (follow) {
        followed[0] = Vec3((poses ? poses->world(*rig) : rig->world_matrix())[3]);
        followed[1] = followed[0] - Vec3(0, std::max(0.0f, follow->height - 0.15f), 0);
    }

    // The sun's view, centred a little ahead of the camera and snapped to whole
    // shadow texels so that shadows do not crawl as the camera moves.
    Vec3 focus = eye + fwd * (kShadowReach * 0.5f);
    const Mat4 sun_view0 = glm::lookAt(Vec3(0), -kSun, Vec3(0, 1, 0));
    Vec4 f = sun_view0 * Vec4(focus, 1);
    const int map_size = fr.scaled ? std::max(64, int(float(kShadowSize) * r.scale)) : kShadowSize;
    const float texel = 2 * kShadowReach / float(map_size);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    focus = Vec3(glm::inverse(sun_view0) * f);
    const Mat4 sun_view = glm::lookAt(focus + kSun * 40.0f, focus, Vec3(0, 1, 0));
    const Mat4 sun_proj =
        glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 90.0f);
    const Mat4 light_vp = sun_proj * sun_view;
    fr.light_vp = light_vp;
    // How many pixels a metre spans a metre from the eye.
    const float pixels_per_metre = float(vh) / (2 * std::tan(fov / 2));
    fr.pixels_per_metre = pixels_per_metre;
    // Stand-ins are picked by the size in the window, not in a picture the
    // pacer has shrunk: the player sees the window, and a pumpkin a finger
    // wide there must not turn into its box because the 3D is drawn smaller.
    const float window_pixels_per_metre = float(h) / (2 * std::tan(fov / 2));
    r.gather(s, poses, eye, follow ? followed : nullptr, view_proj, light_vp,
             window_pixels_per_metre);
    fr.ready = true;

    // Shadow map.
    if (r.shadows) {
        glEnable(GL_DEPTH_TEST);
        // Every mesh is a closed solid wound outwards: its back faces are hidden.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        if (r.shadow_size != map_size) r.size_shadow_map(map_size);
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadow_fbo);
        glViewport(0, 0, map_size, map_size);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(r.depth_prog);
        glUniformMatrix4fv(glGetUniformLocation(r.depth_prog, "u_light_vp"), 1, GL_FALSE,
                           glm::value_ptr(light_vp));
        r.draw_range(0, r.shade_count + r.both_count);
        glFlush();  // its threads start on it while the picture is set up
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (fr.target) r.draw_picture();
}

void Renderer::draw_window() {
    Impl& r = *impl_;
    const Impl::Frame& fr = r.frame;
    if (!fr.ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, std::max(fr.w, 0), std::max(fr.h, 0));
        const Vec3 c = fr.cam ? fr.bottom : Vec3(fr.bg);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (!fr.target) {
        r.draw_picture();
        return;
    }
    // Up to the window's size; the UI is then drawn sharp over it. A
    // full-size picture is copied texel for texel.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fr.w, fr.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Edges are smoothed only at full size: the pacer drops that first.
    const bool edges = r.antialias && !fr.scaled && r.smooth_edges_prog;
    const GLuint prog = edges ? r.smooth_edges_prog : r.stretch_prog;
    glUseProgram(prog);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.picture_color);
    // Smoothing samples between texels.
    const GLint filter = (fr.scaled && r.smooth) || edges ? GL_LINEAR : GL_NEAREST;
    if (r.picture_filter != filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        r.picture_filter = filter;
    }
    glUniform1i(glGetUniformLocation(prog, "u_picture"), 0);
    glBindVertexArray(r.empty_vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    ++r.stats.draw_calls;
}

void Renderer::set_scale(float s) { impl_->scale = std::clamp(s, 0.25f, 1.0f); }
float Renderer::scale() const { return impl_->scale; }
void Renderer::set_smooth(bool on) { impl_->smooth = on; }
bool Renderer::smooth() const { return impl_->smooth; }
void Renderer::set_antialias(bool on) { impl_->antialias = on; }
bool Renderer::antialias() const { return impl_->antialias; }
void Renderer::set_shadows(bool on) { impl_->shadows = on; }
bool Renderer::shadows() const { return impl_->shadows; }
void Renderer::set_soft_shadows(bool on) { impl_->soft_shadows = on; }
bool Renderer::soft_shadows() const { return impl_->soft_shadows; }

}  // namespace eng
