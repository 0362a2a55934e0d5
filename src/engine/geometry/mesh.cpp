/*
 * Builds simple shapes as positions, normals and triangle indices, and picks which level of detail
 * to draw. Each shape function fills a fresh Mesh, repeats a vertex where faces with different
 * normals meet, winds its triangles counter-clockwise as seen from outside (for positive sizes),
 * and ends with compute_bounds. with_coarse then chains finished meshes together, and for_size
 * walks that chain.
 */
#include "engine/geometry/mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Starts from the first vertex, not zero, so a shape away from the origin gets a tight box. With
// no positions the old bounds stay.
void Mesh::compute_bounds() {
    if (positions.empty()) return;
    bounds_min = bounds_max = positions[0];
    for (const Vec3& p : positions) {
        bounds_min = glm::min(bounds_min, p);
        bounds_max = glm::max(bounds_max, p);
    }
}

MeshPtr box_mesh(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // Two axes spanning the face.
        const Vec3 u = std::abs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // u cross v points along f, so the corners (-1,-1), (1,-1), (1,1), (-1,1) in (u, v) run
        // counter-clockwise from outside.
        const Vec3 v = glm::cross(f, u);
        const uint32_t base = uint32_t(m->positions.size());
        for (int i = 0; i < 4; ++i) {
            const float a = (i == 0 || i == 3) ? -1.0f : 1.0f;
            const float b = (i < 2) ? -1.0f : 1.0f;
            m->positions.push_back((f + u * a + v * b) * h);
            m->normals.push_back(f);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->compute_bounds();
    return m;
}

MeshPtr sphere_mesh(float radius, int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float phi = float(M_PI) * float(r) / float(rings);
        // The last column repeats the first one's place, so a + 1 needs no wrap at the seam. The
        // default 8 rings by 12 segments give 9 * 13 = 117 vertices, with a + 13 right below a.
        // Both counts must be above zero.
        for (int s = 0; s <= segments; ++s) {
            const float th = 2.0f * float(M_PI) * float(s) / float(segments);
            const Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments) + 1;
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    m->compute_bounds();
    return m;
}

MeshPtr cylinder_mesh(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float th = 2.0f * float(M_PI) * float(s) / float(segments);
        const Vec3 n(std::cos(th), 0, std::sin(th));
        m->positions.push_back(n * radius + Vec3(0, -h, 0));
        m->normals.push_back(n);
        m->positions.push_back(n * radius + Vec3(0, h, 0));
        m->normals.push_back(n);
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = uint32_t(s * 2);
        m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // The caps repeat the rim with normals straight up or down, which keeps the edge sharp. Seen
    // from above, rising angles run clockwise, hence the swapped order for the top.
    for (float y : {-h, h}) {
        const Vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const uint32_t c = uint32_t(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        for (int s = 0; s <= segments; ++s) {
            const float th = 2.0f * float(M_PI) * float(s) / float(segments);
            m->positions.push_back({std::cos(th) * radius, y, std::sin(th) * radius});
            m->normals.push_back(n);
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = c + 1 + uint32_t(s);
            if (y > 0)
                m->indices.insert(m->indices.end(), {c, a + 1, a});
            else
                m->indices.insert(m->indices.end(), {c, a, a + 1});
        }
    }
    m->compute_bounds();
    return m;
}

MeshPtr cone_mesh(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Each side facet gets its own vertices so it shades flat enough to read as a cone.
    const float slope = radius / height;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * float(M_PI) * float(s) / float(segments);
        const float a1 = 2.0f * float(M_PI) * float(s + 1) / float(segments);
        const float am = (a0 + a1) / 2;
        // Perpendicular to the side's profile: with radius 1 and height 2 the side runs along (-1,
        // 2) and the normal along (1, 0.5), whose dot product is 0. Height must not be zero.
        const Vec3 n = glm::normalize(Vec3(std::cos(am), slope, std::sin(am)));
        const uint32_t b = uint32_t(m->positions.size());
        m->positions.push_back({std::cos(a0) * radius, -h, std::sin(a0) * radius});
        m->positions.push_back({0, h, 0});
        m->positions.push_back({std::cos(a1) * radius, -h, std::sin(a1) * radius});
        for (int i = 0; i < 3; ++i) m->normals.push_back(n);
        m->indices.insert(m->indices.end(), {b, b + 1, b + 2});
    }
    const uint32_t c = uint32_t(m->positions.size());
    m->positions.push_back({0, -h, 0});
    m->normals.push_back({0, -1, 0});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * float(M_PI) * float(s) / float(segments);
        m->positions.push_back({std::cos(a) * radius, -h, std::sin(a) * radius});
        m->normals.push_back({0, -1, 0});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = c + 1 + uint32_t(s);
        m->indices.insert(m->indices.end(), {c, a, a + 1});
    }
    m->compute_bounds();
    return m;
}

const Mesh& Mesh::for_size(float pixels) const {
    const Mesh* m = this;
    while (m->coarse && pixels < m->coarse_below) m = m->coarse.get();
    return *m;
}

MeshPtr with_coarse(MeshPtr fine, MeshPtr coarse, float below) {
    if (!fine) return fine;
    auto m = std::make_shared<Mesh>(*fine);
    // The box is what the renderer culls by: it holds both.
    if (coarse) {
        // Must come before `coarse` is moved from. Only its own box is read, so build a longer
        // chain from the coarsest mesh up.
        m->bounds_min = glm::min(m->bounds_min, coarse->bounds_min);
        m->bounds_max = glm::max(m->bounds_max, coarse->bounds_max);
    }
    m->coarse = std::move(coarse);
    m->coarse_below = below;
    return m;
}

MeshPtr wedge_mesh(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Fans out from the first corner: four give (0,1,2) and (0,2,3), three give one triangle.
    // Corners must be convex, counter-clockwise from outside, and in units of half the size.
    auto face = [&](std::initializer_list<Vec3> corners, Vec3 n) {
        const uint32_t b = uint32_t(m->positions.size());
        for (const Vec3& p : corners) {
            m->positions.push_back(p * h);
            m->normals.push_back(glm::normalize(n));
        }
        for (uint32_t i = 1; i + 1 < corners.size(); ++i)
            m->indices.insert(m->indices.end(), {b, b + i, b + i + 1});
    };
    face({{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {0, -1, 0});         // bottom
    face({{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {0, 0, -1});         // back
    // y and z swap places in the normal: with y 1 and z 3 the slope runs along (0,-1,3), and
    // (0,3,1) is perpendicular to it.
    face({{-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, -1}}, {0, size.z, size.y});  // slope
    face({{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}}, {-1, 0, 0});
    face({{1, -1, -1}, {1, 1, -1}, {1, -1, 1}}, {1, 0, 0});
    m->compute_bounds();
    return m;
}

MeshPtr grid_mesh(float size, int cells, Vec2 hole) {
    auto m = std::make_shared<Mesh>();
    cells = std::max(cells, 1);
    const float h = size / 2;
    // The cells' edges along one axis, with the hole's edges among them so
    // that every cell is either wholly in the hole or wholly out of it.
    auto lines = [&](float hole_size) {
        std::vector<float> at;
        for (int i = 0; i <= cells; ++i) at.push_back(-h + size * float(i) / float(cells));
        const float e = std::min(std::max(hole_size, 0.0f), size) / 2;
        if (e > 0) at.insert(at.end(), {-e, e});
        std::sort(at.begin(), at.end());
        // A hole's edge right on a grid line would otherwise make a strip of no width. Size 10 in
        // 4 cells with a hole of 4 gives -5, -2.5, -2, 0, 2, 2.5, 5.
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    };
    const std::vector<float> xs = lines(hole.x), zs = lines(hole.y);
    for (float z : zs)
        for (float x : xs) {
            m->positions.push_back({x, 0, z});
            m->normals.push_back({0, 1, 0});
        }
    const uint32_t row = uint32_t(xs.size());
    for (uint32_t z = 0; z + 1 < zs.size(); ++z)
        for (uint32_t x = 0; x + 1 < xs.size(); ++x) {
            // The middle decides for the whole cell: in a hole of 4, the cell from -2 to 0 has its
            // middle at -1, inside, and -2.5 to -2 at -2.25, outside. Both axes must be inside, so
            // a hole with one side zero opens nothing.
            const float cx = (xs[x] + xs[x + 1]) / 2, cz = (zs[z] + zs[z + 1]) / 2;
            if (std::abs(cx) < hole.x / 2 && std::abs(cz) < hole.y / 2) continue;
            const uint32_t a = z * row + x;
            m->indices.insert(m->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    m->compute_bounds();
    return m;
}

}  // namespace eng
