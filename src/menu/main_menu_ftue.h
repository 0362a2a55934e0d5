// The first-run tour of the menu: five steps, each sliding a highlight onto
// one of five menu controls, showing a line of text and letting the
// highlight pulse. Tapping the highlight does what the control does and
// moves the tour on. The first accepted tap stores "MainMenuFTUCompleted",
// so the tour never comes back, even when it is left half way.
//
// A UI element's world position is the middle of its box on the canvas. The
// highlight's box follows its own placement, so the tweens that move and
// scale it move and scale what is drawn.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MainMenuFTUE : public eng::ComponentOf<MainMenuFTUE> {
  public:
    // The five targets in the order of the steps; each has a button and an image.
    eng::Ref<eng::Object> Joystick, PunchBtn, KickBtn, JumpBtn, DefendBtn;
    eng::Ref<eng::Image> tutorialImage;  // the highlight; it carries a button too
    eng::Ref<eng::Text> tutorialText;
    eng::Ref<eng::Object> tutorialPanel;  // the overlay holding the highlight and text
    eng::Ref<eng::Object> MainCanvas;     // the menu's canvas
    eng::Ref<eng::Object> MainCam;        // the menu's camera
    eng::Ref<eng::Object> EventSystems;   // no control reacts while it is inactive

    eng::Routine StartTutorial(std::string text, eng::Ref<eng::Object> target);
    void CreateSequenceTween(eng::Object* element, eng::Object* onto, float duration);
    void ShowTutorialText();
    // The advance action of every step's highlight.
    void OnTurorialButtonClick();
    eng::Routine WaitfornextTask();

    void on_start() override;
    void on_update() override;

  private:
    int tutorialButtonCounter = 0;
    bool isClicked = false;
    eng::Vec2 highlight_size_{0};  // the current target's size, at scale 1
};

// The middle of a UI element's box, as a world position.
eng::Vec3 ui_world_position(const eng::Object& element);
