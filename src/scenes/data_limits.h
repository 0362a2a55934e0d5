// How far a designer may take a number in the data files. A value beyond its
// limit is a slip (a stray digit, a lost sign): it is logged with its file and
// field, and the field's default is used instead; the rest of the file stands.
// The shipped files sit well inside every limit. docs/levels.md has them all.
#pragma once

struct Limit {
    double min, max;
};

namespace limits {
constexpr Limit start_health{1, 1000};    // the chapters start at 100
constexpr Limit health_drain{0, 6000};    // per minute; 6000 empties a full bar in a second
constexpr Limit score{0, 1000};           // breakables, bones and coins: 5 to 30 today
constexpr Limit font_size{4, 400};        // 22 to 88 today
constexpr Limit canvas_side{100, 10000};  // 1920 by 1080 today
constexpr Limit star_score{0, 100000};    // a level's runs score 200 to 700 today
constexpr Limit star_seconds{1, 3600};    // 90 to 120 today; a full bar lasts about 3 minutes
// The objectives are a table of five levels a chapter: a sixth could never
// be won, so a chapter plays its first five.
constexpr int levels_per_chapter = 5;
}  // namespace limits

// A level's target for a kind is limited by the room: it may ask for no more
// than the room holds of that kind, or the level could never be won. A chapter
// with no levels plays its own five files, levels/<chapter>_1.json and on.
