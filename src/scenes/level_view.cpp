/*
 * Builds the camera rig of a level and wires the level's HUD to sparks, keys, pad buttons and the
 * comfort choices. Both functions take a list of dogs, one for the camera to pick from and one to
 * hang the sparks on. The HUD side looks up the follow cameras in its own scene, so
 * build_level_camera has to run before dress_level_hud, or ComfortChoices gets no camera.
 */
#include "scenes/level_view.h"

#include "engine/audio/listener.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/platform/keyboard_controls.h"
#include "engine/render/camera.h"
#include "level/camera_controls.h"
#include "progress/bindings.h"
#include "scenes/comfort.h"
#include "scenes/models.h"

eng::Object* build_level_camera(eng::Scene& s, const std::vector<eng::Ref<eng::Object>>& dogs) {
    eng::Object* rig = s.create("CameraP");
    eng::Object* cam = s.create("Main Camera", rig);
    eng::Camera* c = cam->add<eng::Camera>();
    c->field_of_view = 55;
    c->far_clip = 90;
    cam->add<eng::ListenerAnchor>();  // the level is heard from where it is seen
    auto* follow = rig->add<eng::FollowCamera>();
    follow->candidates = dogs;
    follow->distance = 5.5f;
    follow->height = 1.0f;
    follow->pitch = 26;
    // Mouse zoom, turning and the middle-button reset; the follow keeps its
    // turns, so its own mouse turn is off (both would turn the view at once).
    // The right stick still turns and tips the view through the follow.
    rig->add<test_mera_ch>();
    follow->mouse_speed = 0;
    return rig;
}

void dress_level_hud(eng::Object* hud, const std::vector<eng::Ref<eng::Object>>& dogs) {
    if (!hud) return;
    // A HUD without BoostEffect gives no dog any sparks, and an empty ref in the list is passed
    // over.
    if (eng::Object* glow = hud->find("BoostEffect"))
        for (auto& d : dogs)
            if (d) {
                eng::Object* sparks =
                    add_effect(*d->scene(), d.get(), "BoostSparks", booster_effect());
                sparks->set_local_position({0, 0.4f, 0});
                sparks->get<eng::ParticleEmitter>()->while_active = glow;
            }
    struct Key {
        const char* button;
        const char* action;
        bool hold;
    };
    const Key keys[] = {
        {"Controls/JumpButton", "Jump", false}, {"Controls/RunButton", "Run", true},
        {"Controls/GrabButton", "Grab", false}, {"Controls/BarkButton", "Bark", false},
        {"Controls/HowlButton", "Howl", false}, {"PauseButton", "Pause", false}};
    const std::vector<Binding> bound = read_bindings();
    apply_bindings(eng::input());
    // A button the layout lacks is skipped. Each action has to be a name that action_index knows,
    // since its result is used directly as an index into `bound`.
    for (const Key& k : keys)
        if (eng::Object* b = hud->find(k.button)) {
            auto* shortcut = b->add<eng::KeyShortcut>();
            const Binding& on = bound[action_index(k.action)];
            shortcut->keys = {on.key, on.pad};
            shortcut->hold = k.hold;
        }
    if (eng::Object* stick = hud->find("Controls/Joystick")) stick->add<eng::AxisStick>();
    auto* comfort = hud->add<ComfortChoices>();
    // The list is filled once, here, so a follow camera made later is not in it.
    for (eng::FollowCamera* c : hud->scene()->find_all<eng::FollowCamera>(true))
        comfort->cameras.emplace_back(c);
    if (eng::Object* run = hud->find("Controls/RunButton"))
        comfort->run = run->get<eng::KeyShortcut>();
}
