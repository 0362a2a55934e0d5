/*
 * Builds the first scene's objects and a centred consent panel with a question and two answer
 * buttons. The AdsStartup component is made first, because each button captures a reference to it
 * and passes its answer to it as a bool. The finished panel is handed back to the same component
 * at the end.
 */
#include "scenes/startup_scene.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "scenes/common.h"
#include "services/ads_startup.h"

namespace {

eng::Object* element(eng::Scene& s, eng::Object* parent, const char* name, eng::Vec2 pos,
                     eng::Vec2 size) {
    eng::Object* o = s.create(name, parent);
    eng::UiRect* r = o->add<eng::UiRect>();
    r->position = pos;
    r->size = size;
    return o;
}

}  // namespace

void build_startup_scene(eng::Scene& s) {
    build_sound_manager(s);
    s.create("EventSystem")->add<eng::EventSystem>();
    AdsStartup* startup = s.create("AdsStartup")->add<AdsStartup>();

    eng::Object* canvas = s.create("StartupCanvas");
    canvas->add<eng::Canvas>();
    // Centred, so that it stays whole at any window shape and UI scale.
    eng::Object* panel = element(s, canvas, "ConsentPanel", {0, 0}, {1000, 600});
    panel->get<eng::UiRect>()->anchor = panel->get<eng::UiRect>()->pivot = {0.5f, 0.5f};
    panel->add<eng::Image>()->sprite = "dialog";
    // Hidden from the start, and nothing in this function shows it again; the component that gets
    // the pointer below holds the panel.
    panel->set_active(false);
    eng::Text* question =
        make_label(s, element(s, panel, "Question", {60, 60}, {880, 280}), "QuestionText", "");
    question->text = "May our ad partner use your data to show ads that suit you?";
    question->font_size = 46;
    struct Choice {
        const char* name;
        const char* label;
        bool consent;
        float x;
    };
    // The boxes mirror each other in the 1000-wide panel: 120 to 440 and 560 to 880, leaving 120
    // at either side and between them.
    for (const Choice c :
         {Choice{"ConsentYes", "Yes", true, 120}, Choice{"ConsentNo", "No", false, 560}}) {
        eng::Object* b = element(s, panel, c.name, {c.x, 420}, {320, 120});
        // A fair question: both answers look the same, neither one pushed.
        b->add<eng::Image>()->sprite = "button";
        // The action tests this reference on each click, so a click without a live component does
        // nothing.
        eng::Ref<AdsStartup> target = startup;
        const bool consent = c.consent;
        b->add<eng::Button>()->add_action(
            std::string("AdsStartup.Answer(") + (consent ? "true" : "false") + ")",
            [target, consent] {
                if (target) target->Answer(consent);
            });
        make_label(s, b, "Label", c.label)->font_size = 52;
    }
    startup->consentPanel = panel;
}
