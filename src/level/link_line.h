// A debug line from its object's parent to its object's only child, drawn
// red and 0.03 wide with material `mm`. Each frame makes a new line object
// that lives 0.02 s, so the line follows both ends. With no child, or more
// than one, nothing is drawn. The first line also logs "repeat".
#pragma once

#include "engine/component.h"
#include "engine/render/line.h"

class linerender : public eng::ComponentOf<linerender> {
  public:
    eng::Material mm;
    bool check = false;  // "repeat" has been logged

    void on_update() override;

  private:
    bool warned_ = false;
};
