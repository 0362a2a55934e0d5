// Every heap allocation of a program that links heap_count.cpp is counted, so
// a benchmark or a test can tell how many a frame makes. And what a frame
// changed in the level, for telling the frames of its steady state from those
// where something happened.
#pragma once

#include <cstddef>

namespace eng {
class Engine;
}

// Allocations through operator new by the calling thread since it started.
long long heap_allocations();

// What the level's events change: components come or go, contacts begin or
// end, the number of routines running, the analytics events logged. A frame
// that changes none of them is one of the steady state, where the dog runs
// about and nothing new happens.
struct LevelMark {
    unsigned components = 0;
    size_t contacts = 0;
    size_t contacts_begun = 0;
    size_t routines = 0;
    size_t events = 0;
    bool operator==(const LevelMark&) const = default;
};
LevelMark level_mark(const eng::Engine& e);
