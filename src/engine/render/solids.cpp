#include "engine/render/solids.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Corners are never shared between triangles, which is what gives flat shading. Set `inside`
// before the first tri(), since each face is wound against it as it is added.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    Vec3 inside{0};  // a point inside the solid, to wind faces outwards

    void tri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length is twice the triangle's area. Triangles with no area are dropped here, which
        // callers rely on where a profile touches the axis and two corners coincide.
        if (len < 1e-9f) return;
        n /= len;
        // A normal that points towards `inside` means the winding is backwards. With `inside` at
        // the origin, a face at y = 1 with normal (0, -1, 0) gives -1, so two corners swap and the
        // normal becomes (0, 1, 0).
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        const uint32_t base = uint32_t(m->positions.size());
        for (const Vec3& p : {a, b, c}) {
            m->positions.push_back(p);
            m->normals.push_back(n);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    // A flat polygon, as a fan around its centre.
    void poly(const std::vector<Vec3>& pts) {
        Vec3 c(0);
        for (const Vec3& p : pts) c += p;
        c /= float(pts.size());
        // The modulo closes the fan: of four points, the last triangle joins the centre, point 3
        // and point 0.
        for (size_t i = 0; i < pts.size(); ++i) tri(c, pts[i], pts[(i + 1) % pts.size()]);
    }
};

// Angle 0 lies along +x and 90 degrees along +z.
Vec3 at(Vec2 p, float deg) {
    const float a = glm::radians(deg);
    return {p.x * std::cos(a), p.y, p.x * std::sin(a)};
}

}  // namespace

MeshPtr lathe_mesh(const std::vector<Vec2>& profile, float a0, float a1, int segments) {
    Builder b;
    if (profile.size() < 2 || segments < 1) return b.m;
    const bool whole = std::abs(a1 - a0) >= 359.9f;
    // Inside: halfway out along the middle angle, at mid height.
    float rmax = 0, ymin = profile[0].y, ymax = profile[0].y;
    for (const Vec2& p : profile) {
        rmax = std::max(rmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // A wedge can't use a point on the axis: the axis lies in both cut faces, so it could not tell
    // their outer side. A wedge from 0 to 90 degrees with radius 1 and height 0 to 2 uses about
    // (0.28, 1, 0.28).
    b.inside =
        whole ? Vec3(0, (ymin + ymax) / 2, 0) : at({rmax * 0.4f, (ymin + ymax) / 2}, (a0 + a1) / 2);
    for (int s = 0; s < segments; ++s) {
        const float t0 = a0 + (a1 - a0) * float(s) / float(segments);
        // The same formula gives the next segment's t0, so neighbours meet without a crack. A full
        // turn in 16 segments steps by 22.5 degrees.
        const float t1 = a0 + (a1 - a0) * float(s + 1) / float(segments);
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vec3 p00 = at(profile[i], t0), p01 = at(profile[i], t1);
            const Vec3 p10 = at(profile[i + 1], t0), p11 = at(profile[i + 1], t1);
            b.tri(p00, p01, p11);
            b.tri(p00, p11, p10);
        }
        const Vec2 lo = profile.front(), hi = profile.back();
        // An end of the profile that already lies on the axis needs no cap.
        if (lo.x > 0) b.tri({0, lo.y, 0}, at(lo, t0), at(lo, t1));
        if (hi.x > 0) b.tri({0, hi.y, 0}, at(hi, t0), at(hi, t1));
    }
    if (!whole)
        for (float t : {a0, a1}) {
            // The outline runs from the axis out along the profile and back to the axis. Where the
            // profile itself starts or ends on the axis a point repeats, and tri() drops the empty
            // triangle.
            std::vector<Vec3> face{{0, profile.front().y, 0}};
            for (const Vec2& p : profile) face.push_back(at(p, t));
            face.push_back({0, profile.back().y, 0});
            b.poly(face);
        }
    b.m->positions.shrink_to_fit();
    b.m->normals.shrink_to_fit();
    b.m->indices.shrink_to_fit();
    b.m->compute_bounds();
    return b.m;
}

MeshPtr merge_meshes(const std::vector<MeshPart>& parts) {
    auto m = std::make_shared<Mesh>();
    // Both flags must be settled over all parts before any vertex is copied, so that the optional
    // arrays, when present, have an entry for every vertex.
    bool coloured = false, patterned = false;
    size_t vertices = 0, indices = 0;
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        coloured = coloured || !part.mesh->colors.empty() || part.tint != Vec4(1);
        patterned = patterned || !part.mesh->surfaces.empty() || part.surface != Surface::Plain;
        vertices += part.mesh->positions.size();
        // Counts whole triangles only, as the copying loop below does: 8 indices count as 6.
        indices += part.mesh->indices.size() / 3 * 3;
    }
    // Made to size: a mesh is kept as long as what draws it, and growing
    // one by doubling leaves up to half of it unused.
    m->positions.reserve(vertices);
    m->normals.reserve(vertices);
    m->indices.reserve(indices);
    if (coloured) m->colors.reserve(vertices);
    if (patterned) m->surfaces.reserve(vertices);
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& pm = *part.mesh;
        const size_t count = pm.positions.size();
        for (size_t i = 0; coloured && i < count; ++i)
            m->colors.push_back(part.tint * (i < pm.colors.size() ? pm.colors[i] : Vec4(1)));
        // A surface named per vertex wins over the part's; the part's fills in where there is
        // none.
        for (size_t i = 0; patterned && i < count; ++i)
            m->surfaces.push_back(i < pm.surfaces.size() ? pm.surfaces[i] : part.surface);
        // Taken before this part's vertices are added: after a part of 24 vertices, the next
        // part's index 0 becomes 24.
        const uint32_t base = uint32_t(m->positions.size());
        for (size_t i = 0; i < part.mesh->positions.size(); ++i) {
            m->positions.push_back(part.position +
                                   part.rotation * (part.scale * part.mesh->positions[i]));
            const Vec3 n = i < part.mesh->normals.size() ? part.mesh->normals[i] : Vec3(0, 1, 0);
            // Dividing by the scale keeps normals at right angles to stretched faces: with scale
            // (2, 1, 1), (0.71, 0.71, 0) becomes about (0.45, 0.89, 0). No scale component may be
            // 0.
            m->normals.push_back(glm::normalize(part.rotation * (n / part.scale)));
        }
        // A mirroring scale turns the triangles inside out: wind them back.
        const bool mirrored = part.scale.x * part.scale.y * part.scale.z < 0;
        const auto& ix = part.mesh->indices;
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            m->indices.push_back(base + ix[i]);
            // One or three negative axes mirror; two amount to a half turn and keep the winding.
            m->indices.push_back(base + ix[mirrored ? i + 2 : i + 1]);
            m->indices.push_back(base + ix[mirrored ? i + 1 : i + 2]);
        }
    }
    m->compute_bounds();
    return m;
}

MeshPtr simplified(const Mesh& src, float share, float error) {
    auto m = std::make_shared<Mesh>();
    if (src.positions.empty() || src.indices.empty()) return m;
    // Corners that differ only by rounding (a sphere's poles and seam) are
    // made one first, or the simplifier takes them for edges it must keep.
    struct Key {
        Vec3 position;
        // Hundredths, so normals that differ by a hair compare equal: 0.7071 and 0.7072 both give
        // 71.
        int16_t normal[3];
        Vec4 color;
        int surface;
    };
    std::vector<Key> keys(src.positions.size());
    std::memset(keys.data(), 0, keys.size() * sizeof(Key));  // no stray padding bytes
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].position = src.positions[i];
        const Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) keys[i].normal[k] = int16_t(std::lround(n[k] * 100));
        keys[i].color = i < src.colors.size() ? src.colors[i] : Vec4(1);
        keys[i].surface = i < src.surfaces.size() ? int(src.surfaces[i]) : 0;
    }
    // `same` takes a corner to the number of its group, `first` takes that number back to the
    // group's earliest corner. ~0u marks corners no triangle uses and groups not yet met.
    std::vector<uint32_t> same(keys.size()), first(keys.size(), ~0u);
    meshopt_generateVertexRemap(same.data(), src.indices.data(), src.indices.size(), keys.data(),
                                keys.size(), sizeof(Key));
    for (size_t i = 0; i < same.size(); ++i)
        if (same[i] != ~0u && first[same[i]] == ~0u) first[same[i]] = uint32_t(i);
    std::vector<uint32_t> welded(src.indices.size());
    // The result still indexes src.positions, not the groups, so the simplifier can read the
    // source positions directly. If corners 4 and 9 match, both become 4.
    for (size_t i = 0; i < welded.size(); ++i) welded[i] = first[same[src.indices[i]]];

    // Rounded down to whole triangles: a quarter of 10 is 2, so 6 indices.
    const size_t target = size_t(float(src.indices.size() / 3) * std::clamp(share, 0.0f, 1.0f)) * 3;
    std::vector<uint32_t> kept(src.indices.size());
    // `kept` starts at full size to give the simplifier room, then shrinks to what it returns,
    // which may stay above the target when `error` stops it first.
    kept.resize(meshopt_simplify(kept.data(), welded.data(), welded.size(), &src.positions[0].x,
                                 src.positions.size(), sizeof(Vec3), target, error, 0, nullptr));
    // Only the corners still in use are kept, in their old order.
    std::vector<uint32_t> remap(src.positions.size());
    const size_t count = meshopt_optimizeVertexFetchRemap(remap.data(), kept.data(), kept.size(),
                                                          src.positions.size());
    // From here the indices refer to the packed arrays filled below, no longer to the source's.
    meshopt_remapIndexBuffer(kept.data(), kept.data(), kept.size(), remap.data());
    m->positions.resize(count);
    m->normals.resize(count);
    if (!src.colors.empty()) m->colors.resize(count, Vec4(1));  // white where a corner has none
    if (!src.surfaces.empty()) m->surfaces.resize(count);
    for (size_t i = 0; i < remap.size(); ++i) {
        const uint32_t to = remap[i];
        if (to == ~0u) continue;
        m->positions[to] = src.positions[i];
        m->normals[to] = i < src.normals.size() ? src.normals[i] : Vec3(0, 1, 0);
        if (i < src.colors.size()) m->colors[to] = src.colors[i];
        if (i < src.surfaces.size()) m->surfaces[to] = src.surfaces[i];
    }
    m->indices = std::move(kept);
    m->compute_bounds();
    return m;
}

MeshPtr marked(const MeshPtr& plain, Vec4 colour, const std::vector<MeshPart>& parts, size_t most) {
    struct Mark {
        Vec3 min, max;
        Vec4 colour;
        float area;
    };
    std::vector<Mark> marks;
    for (const MeshPart& part : parts) {
        if (!part.mesh || part.mesh->positions.empty()) continue;
        const Mesh& pm = *part.mesh;
        // A part's colour is its tint over its corners' own, on the whole.
        Vec4 own(0);
        for (const Vec4& c : pm.colors) own += c;
        const Vec4 c = part.tint * (pm.colors.empty() ? Vec4(1) : own / float(pm.colors.size()));
        // Within 0.02 on all four channels counts as the main colour, so 0.50 against 0.51 gets no
        // box.
        if (glm::all(glm::lessThan(glm::abs(c - colour), Vec4(0.02f)))) continue;
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& p : pm.positions) {
            const Vec3 at = part.position + part.rotation * (part.scale * p);
            lo = glm::min(lo, at), hi = glm::max(hi, at);
        }
        const Vec3 d = hi - lo;
        // Half the box's surface, enough for ranking: 1 by 2 by 3 gives 11. A flat part still
        // scores by its one face.
        marks.push_back({lo, hi, c, d.x * d.y + d.y * d.z + d.z * d.x});
    }
    // The largest first, and one of each colour before a second of any.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.area > b.area; });
    std::vector<Mark> kept;
    // Round 0 takes colours not kept yet, round 1 repeats of them. With red 5, red 4, blue 1 and
    // room for two, red 5 and blue 1 stay.
    for (int round = 0; round < 2; ++round)
        for (const Mark& m : marks) {
            if (kept.size() >= most) break;
            const bool seen = std::any_of(kept.begin(), kept.end(),
                                          [&](const Mark& k) { return k.colour == m.colour; });
            const bool same = std::any_of(kept.begin(), kept.end(), [&](const Mark& k) {
                return k.min == m.min && k.max == m.max;
            });
            // Round 1 meets the marks of round 0 again; `same` keeps them from being added twice,
            // and also drops another part that fills exactly the same box.
            if (!same && seen == (round == 1)) kept.push_back(m);
        }
    std::vector<MeshPart> out{{plain, Vec3(0), kIdentity, Vec3(1), colour}};
    // The bounds already include each part's rotation, so the boxes stay unrotated. A flat mark
    // gets a thickness of 0.001.
    for (const Mark& m : kept)
        out.push_back({box_mesh(glm::max(m.max - m.min, Vec3(1e-3f))), (m.min + m.max) * 0.5f,
                       kIdentity, Vec3(1), m.colour});
    return merge_meshes(out);
}

MeshPtr centred(const MeshPtr& src, Vec3& centre) {
    auto m = std::make_shared<Mesh>(*src);
    // The copied bounds may not match the positions, so they are computed before use and again
    // after the move. An x range of 2 to 6 gives centre 4 and becomes -2 to 2; adding `centre`
    // puts the mesh back.
    m->compute_bounds();
    centre = (m->bounds_min + m->bounds_max) * 0.5f;
    for (Vec3& p : m->positions) p -= centre;
    m->compute_bounds();
    return m;
}

}  // namespace eng
