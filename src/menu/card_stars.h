// The stars on the menu's cards. A level card's row fills as many of its three
// stars as the level's runs have earned, and is put away while the card's lock
// shows; a chapter card shows its levels' stars summed, "11/15".
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "progress/stars.h"

class LevelCardStars : public eng::ComponentOf<LevelCardStars> {
  public:
    int chapter = 0;
    int level = 1;
    std::array<eng::Ref<eng::Text>, 3> stars;
    eng::Ref<eng::Object> lock;  // the card's lock overlay
    StarLook earned, unearned;

    void on_enable() override;
    void on_update() override;

  private:
    int shown_ = -1;  // whether the stars show: -1 until first asked
};

class ChapterStars : public eng::ComponentOf<ChapterStars> {
  public:
    int chapter = 0;
    eng::Ref<eng::Text> count;

    void on_enable() override;
};
