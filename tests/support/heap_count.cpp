#include "support/heap_count.h"

#include <cstdlib>
#include <new>

#include "engine/engine.h"

namespace {
// Each thread's own: a frame is what the game's thread does, and the music is
// made on a worker thread of its own meanwhile.
thread_local long long allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's own no-throw calls (a stable sort's buffer) come here too, so
// that what they take is given back to the same heap.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

long long heap_allocations() { return allocations; }

LevelMark level_mark(const eng::Engine& e) {
    const eng::KeptEvents* kept = e.analytics->kept();
    return {e.scene.component_version(), e.physics->contact_count(), e.physics->contacts_begun(),
            e.scene.routine_count(), kept ? kept->logged() : 0};
}
