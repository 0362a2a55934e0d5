/*
 * Tests, clamps and picks points on a union of rectangles. The work is done in x and z relative to
 * the area object's position, ignoring its rotation, and results are moved back to world
 * coordinates with the caller's height.
 */
#include "engine/nav/nav_area.h"

#include <cmath>
#include <limits>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace eng {

namespace {

Vec2 ground(Vec3 p) { return {p.x, p.z}; }

}  // namespace

bool NavArea::contains(Vec3 world) const {
    // A Vec2 here holds the world's z in its y.
    const Vec2 p = ground(world) - ground(object()->position());
    for (const Rect& r : rects)
        if (p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y) return true;
    return false;
}

Vec3 NavArea::nearest(Vec3 world) const {
    if (rects.empty() || contains(world)) return world;
    const Vec2 origin = ground(object()->position());
    const Vec2 p = ground(world) - origin;
    Vec2 best = p;
    float best_d = std::numeric_limits<float>::max();
    for (const Rect& r : rects) {
        // Clamping gives the nearest point of one rectangle: (7, 3) against 0 to 5 both ways gives
        // (5, 3), at distance 2.
        const Vec2 c = glm::clamp(p, glm::min(r.min, r.max), glm::max(r.min, r.max));
        const float d = glm::distance(c, p);
        if (d < best_d) best_d = d, best = c;
    }
    return {best.x + origin.x, world.y, best.y + origin.y};
}

Vec3 NavArea::random_point(Random& rng, Vec3 near, float radius) const {
    if (rects.empty()) return near;
    if (radius > 0) {
        // Tries points of the disc until one is walkable. After 16 misses the whole area is used,
        // so the result may lie beyond radius.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const float a = rng.range(0.0f, 6.2831853f);
            // The square root spreads points evenly over the disc: 0.25 gives half the radius,
            // which encloses a quarter of its area.
            const float d = radius * std::sqrt(rng.value());
            const Vec3 p{near.x + d * std::cos(a), near.y, near.z + d * std::sin(a)};
            if (contains(p)) return p;
        }
    }
    float total = 0;
    for (const Rect& r : rects) total += std::abs((r.max.x - r.min.x) * (r.max.y - r.min.y));
    // Larger rectangles are chosen more often: with areas 6 and 2, a pick of 7 passes the first
    // and lands in the second.
    float pick = rng.range(0.0f, total);
    const Vec2 origin = ground(object()->position());
    for (const Rect& r : rects) {
        const float area = std::abs((r.max.x - r.min.x) * (r.max.y - r.min.y));
        // The last rectangle is taken whatever remains, so rounding in the sums can't leave the
        // pick without one.
        if (pick > area && &r != &rects.back()) {
            pick -= area;
            continue;
        }
        const float x = rng.range(std::min(r.min.x, r.max.x), std::max(r.min.x, r.max.x));
        const float z = rng.range(std::min(r.min.y, r.max.y), std::max(r.min.y, r.max.y));
        return {x + origin.x, near.y, z + origin.y};
    }
    return near;
}

NavArea* find_nav_area(const Scene& s) {
    for (NavArea* a : s.find_all<NavArea>())
        if (a->active_and_enabled()) return a;
    return nullptr;
}

}  // namespace eng
