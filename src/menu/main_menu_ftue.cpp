#include "menu/main_menu_ftue.h"

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "progress/keys.h"

namespace {

struct Step {
    eng::Ref<eng::Object> MainMenuFTUE::*target;
    const char* text;
};
// Accepted tap n starts step n; step 0 starts with the menu.
constexpr Step kSteps[] = {
    {&MainMenuFTUE::Joystick, "Tap to Use Joystick"},
    {&MainMenuFTUE::PunchBtn, "Punch"},
    {&MainMenuFTUE::KickBtn, "This Button Is For Kick"},
    {&MainMenuFTUE::JumpBtn, "This Button Is For Jump"},
    {&MainMenuFTUE::DefendBtn, "This Button Is To Defend Yourself"},
};

eng::Vec2 box_size(const eng::Object& o) {
    const eng::Box b = eng::ui_box(o);
    return b.max - b.min;
}

}  // namespace

eng::Vec3 ui_world_position(const eng::Object& element) {
    return {eng::ui_box(element).center(), 0};
}

void MainMenuFTUE::on_start() {
    if (progress::read(keys::MainMenuFTUCompleted) != 0) return;
    // The highlight glides in from where the overlay lays it out.
    eng::Object* h = tutorialImage->object();
    h->set_position(ui_world_position(*h));
    highlight_size_ = box_size(*h);
    tutorialPanel->set_active(true);
    auto* canvas = MainCanvas->get<eng::Canvas>();
    canvas->mode = eng::CanvasMode::Camera;
    canvas->plane_distance = 1;
    canvas->camera = MainCam;
    start_routine(StartTutorial(kSteps[0].text, this->*kSteps[0].target));
}

eng::Routine MainMenuFTUE::StartTutorial(std::string text, eng::Ref<eng::Object> target) {
    EventSystems->set_active(false);
    co_await eng::wait(0.3f);
    EventSystems->set_active(true);

    tutorialText->object()->set_active(false);
    tutorialText->text = text;
    // The highlight takes the target's size here; its place comes from the
    // glide below, which carries it onto the target.
    highlight_size_ = box_size(*target);

    eng::Button* highlight = tutorialImage->object()->get<eng::Button>();
    if (target->name != "Storybutton") {
        eng::Button* b = target->get<eng::Button>();
        b->interactable = false;
        highlight->on_click = b->on_click;  // the very same list, not a copy
        b->interactable = true;
        if (auto* picture = target->get<eng::Image>()) tutorialImage->sprite = picture->sprite;
    }
    // The list may be the target's own, so the target keeps this after the tour.
    eng::Ref<MainMenuFTUE> self = this;
    eng::Ref<eng::Object> panel = tutorialPanel;
    highlight->add_action("MainMenuFTUE.OnTurorialButtonClick", [self, panel] {
        if (panel) panel->set_active(false);
        if (self) self->OnTurorialButtonClick();
    });
    tutorialPanel->set_active(true);
    CreateSequenceTween(tutorialImage->object(), target.get(), 0.3f);
    co_await eng::next_frame();
}

void MainMenuFTUE::CreateSequenceTween(eng::Object* element, eng::Object* onto, float duration) {
    eng::Tweens& t = eng::tweens();
    eng::Sequence seq = t.sequence();
    seq.then(t.move_to(element, ui_world_position(*onto), duration));
    eng::Ref<MainMenuFTUE> self = this;
    seq.then_call([self] {
        if (self) self->ShowTutorialText();
    });
    seq.then(t.scale_to(element, {1, 1, 0}, 0.3f));
    eng::Tween pulse = t.scale_to(element, {1.2f, 1.2f, 0}, 1.2f);
    pulse.loop(10000, eng::LoopKind::Yoyo).ease(eng::Ease::Linear);
    seq.then(pulse);
}

void MainMenuFTUE::ShowTutorialText() { tutorialText->object()->set_active(true); }

void MainMenuFTUE::OnTurorialButtonClick() {
    if (isClicked) return;
    isClicked = true;
    ++tutorialButtonCounter;
    start_routine(WaitfornextTask());
    if (tutorialButtonCounter >= 1 && tutorialButtonCounter <= 4) {
        const Step& s = kSteps[tutorialButtonCounter];
        start_routine(StartTutorial(s.text, this->*s.target));
    } else if (tutorialButtonCounter == 5) {
        eng::log("Here in FTUE");
        MainCanvas->get<eng::Canvas>()->mode = eng::CanvasMode::Screen;
    }
    progress::write(keys::MainMenuFTUCompleted, 1);
}

eng::Routine MainMenuFTUE::WaitfornextTask() {
    co_await eng::wait(0.8f);
    isClicked = false;
}

void MainMenuFTUE::on_update() {
    // What is drawn follows the highlight's placement: its middle sits at the
    // object's position, and its size is the target's, scaled.
    eng::Image* img = tutorialImage.get();
    if (!img || highlight_size_ == eng::Vec2(0)) return;
    eng::Object* h = img->object();
    eng::UiRect* r = h->get<eng::UiRect>();
    if (!r) return;
    r->size = highlight_size_ * eng::Vec2(h->local_scale());
    r->position += eng::Vec2(h->position()) - eng::ui_box(*h).center();
}
