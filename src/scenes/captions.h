// Captions for the sounds that mean something ("[Bark]", "[Coin]"), for a
// player who cannot hear them: while the player's "Captions" setting is on,
// each such sound's words show near the bottom of the screen for as long as
// it plays (and long enough to read). The words and the looks come from
// assets/ui/captions.json. They only read what plays; nothing in the game
// reads them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"

namespace eng {
class Text;
}

struct CaptionLook {
    int sort_order = 800;
    float font_size = 40, line_height = 60, gap = 8, margin = 20, padding = 24;
    float char_width = 0.5f;  // of the font size: a guess at a letter's width
    float max_width = 900, min_width = 200;
    int max_lines = 3;
    float min_seconds = 1;
};

// A stretch along the screen's width, in canvas units.
struct Span {
    float lo, hi;
};

class Captions : public eng::ComponentOf<Captions> {
  public:
    std::map<std::string, std::string> words;  // a clip's name to its caption
    CaptionLook look;
    std::vector<eng::Ref<eng::Object>> lines;  // plates, bottom first, each with a "Label"

    // One caption as it shows: the same words from several sounds at once
    // are one line with a count.
    struct Shown {
        std::string text;
        int sounds = 0;    // playing now
        double until = 0;  // real time the last of them ends, or its reading time does
    };

    void on_update() override;

  private:
    void gather();
    void lay_out(bool on);
    std::vector<Shown> shown_;  // oldest first: the newest line is at the bottom
    // Heard last frame and this one, by voice and end; kept, so that a
    // steady frame makes nothing.
    std::vector<std::pair<int, double>> voices_, heard_now_;
    std::vector<int> counts_;  // each caption's sounds last frame
    // What the lines were last laid out for: the captions as they were
    // (`changes_` counts each change), the canvas's extent and what stood in
    // the way. The rest is room the layout keeps from frame to frame.
    unsigned changes_ = 0, laid_ = ~0u;
    eng::Vec2 extent_{0};
    std::vector<eng::Box> taken_, was_taken_;
    std::vector<std::string> texts_;
    std::vector<Span> across_, free_;
};

// Builds the captions' own canvas, "Captions", into `s`. A bad or missing
// file is logged and leaves the scene without captions.
void build_captions(eng::Scene& s);
