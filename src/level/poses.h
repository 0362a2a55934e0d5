// Holds a character in one of twelve idle poses: the scene's choice from 1
// to 12, or a random one from 1 to 11 when the scene's number is out of range.
#pragma once

#include "engine/component.h"

class poses : public eng::ComponentOf<poses> {
  public:
    int pose = 0;

    void on_start() override;
};
