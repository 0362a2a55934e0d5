#include "app/scene_dump.h"

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

void dump_object(const eng::Object& o, std::vector<nlohmann::ordered_json>& out) {
    nlohmann::ordered_json line;
    line["path"] = o.path();
    line["tag"] = o.tag;
    line["layer"] = o.layer;
    line["active"] = o.active_self();
    // Local placement, so that a pose can be checked from outside, and where
    // it stands in the world, so that the camera and the dog can be.
    const auto triple = [](eng::Vec3 v) { return nlohmann::ordered_json{v.x, v.y, v.z}; };
    line["position"] = triple(o.local_position());
    line["world_position"] = triple(o.position());
    line["rotation"] = triple(eng::to_euler(o.local_rotation()));
    line["scale"] = triple(o.local_scale());
    nlohmann::ordered_json comps = nlohmann::ordered_json::array();
    for (auto& c : o.components()) comps.push_back(c->class_name());
    line["components"] = comps;
    if (o.get<eng::UiRect>()) {
        // Where it lands in the window, for checking a layout from outside.
        const eng::Box b = eng::window_box(o);
        line["rect"] = {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
    }
    if (auto* b = o.get<eng::Button>()) line["actions"] = b->action_names();
    if (auto* t = o.get<eng::Text>()) line["text"] = t->text;
    if (auto* i = o.get<eng::Image>()) line["fill"] = i->fill_amount();
    if (auto* sl = o.get<eng::Slider>()) {
        line["value"] = sl->value();
        line["on_change"] = sl->action_names();
    }
    out.push_back(std::move(line));
    for (size_t i = 0; i < o.child_count(); ++i) dump_object(*o.child(i), out);
}

}  // namespace

std::vector<nlohmann::ordered_json> dump_scene(const eng::Scene& s) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : s.roots()) dump_object(*r, out);
    return out;
}

void print_scene(const eng::Scene& s, std::ostream& out) {
    for (auto& line : dump_scene(s)) out << line.dump() << '\n';
}
