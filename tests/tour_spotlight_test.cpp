// The tour's dim with a hole: the four panels cover the screen but the hole,
// never overlapping it or each other, and the frame stands round the hole.
#include "menu/tour_spotlight.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "support/test_support.h"

namespace {

float area(const eng::Box& b) {
    // Boxes that do not meet give an overlap with max below min. Without the clamp, two negative
    // sides would multiply to a positive area.
    const eng::Vec2 d = glm::max(b.max - b.min, eng::Vec2(0));
    return d.x * d.y;
}
eng::Box overlap(const eng::Box& a, const eng::Box& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

struct HoleCase {
    const char* name;
    eng::Vec2 at, size;
};

class TourSpotlightTest : public ::testing::TestWithParam<HoleCase> {};

TEST_P(TourSpotlightTest, TheDimCoversAllButTheHoleAndTheFrameStandsRoundIt) {
    auto engine = make_test_engine();
    eng::Scene& s = engine->scene;
    s.begin_build();
    eng::Object* canvas = s.create("Canvas");
    canvas->add<eng::Canvas>();
    eng::Object* panel = s.create("Panel", canvas);
    panel->add<eng::UiRect>()->fill = true;
    eng::Object* hole = s.create("Hole", canvas);
    auto* hr = hole->add<eng::UiRect>();
    hr->position = GetParam().at;
    hr->size = GetParam().size;
    auto* light = panel->add<TourSpotlight>();
    light->hole = hole;
    for (int i = 0; i < 4; ++i) light->dims[size_t(i)] = s.create("Dim", panel);
    light->frame = s.create("Frame", panel);
    s.end_build();
    run_frames(*engine, 2);

    const eng::Box screen = eng::ui_box(*panel);
    // The hole is cut to the screen first, since one that runs past an edge only needs its visible
    // part left clear.
    const eng::Box h = overlap(eng::ui_box(*hole), screen);
    float dimmed = 0;
    for (size_t i = 0; i < 4; ++i) {
        const eng::Box d = eng::ui_box(*light->dims[i]);
        // Measured as an area, so a panel may share an edge with the hole, as it must to leave no
        // gap.
        EXPECT_FLOAT_EQ(area(overlap(d, h)), 0) << "panel " << i << " dims the hole";
        // Taking only j below i compares each of the six pairs once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FLOAT_EQ(area(overlap(d, eng::ui_box(*light->dims[j]))), 0) << i << " " << j;
        dimmed += area(overlap(d, screen));
    }
    // The sum proves full cover only because the loop has shown that no two panels overlap and
    // none covers the hole; otherwise an area counted twice could hide a gap. For the hole of no
    // size, the panels alone must add up to the whole screen.
    EXPECT_NEAR(dimmed + area(h), area(screen), 1) << "every other part of the screen is dimmed";
    const eng::Box f = eng::ui_box(*light->frame);
    // The frame follows the visible part of the hole, widened by its margin, also where the hole
    // itself goes off the screen.
    EXPECT_FLOAT_EQ(f.min.x, h.min.x - light->frame_margin);
    EXPECT_FLOAT_EQ(f.max.y, h.max.y + light->frame_margin);
}

INSTANTIATE_TEST_SUITE_P(Holes, TourSpotlightTest,
                         ::testing::Values(HoleCase{"InTheMiddle", {900, 500}, {200, 100}},
                                           HoleCase{"InTheBottomLeftCorner", {0, 980}, {140, 100}},
                                           HoleCase{
                                               "PartlyOffTheRightEdge", {1850, 300}, {200, 100}},
                                           HoleCase{"OfNoSize", {400, 400}, {0, 0}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
