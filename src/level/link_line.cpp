/*
 * Each update first checks that the object has one child and a parent, then builds a throwaway
 * line between them; check and warned_ keep each log message to one.
 */
#include "level/link_line.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

void linerender::on_update() {
    eng::Object* self = object();
    if (self->child_count() != 1) return;
    eng::Object* from = self->parent();
    if (!from) {
        if (!warned_) eng::log("linerender on " + self->path() + ": no parent to draw from");
        warned_ = true;
        return;
    }
    if (!check) {
        eng::log("repeat");
        check = true;
    }
    eng::Scene& s = *self->scene();
    eng::Object* line_obj = s.create("Line");
    eng::Line* line = line_obj->add<eng::Line>();
    line->set_color({1, 0, 0, 1}, {1, 0, 0, 1});
    line->set_width(0.03f, 0.03f);
    line->material = mm;
    line->points = {from->position(), self->child(0)->position()};
    // A 0.016 s frame is shorter than this, so the next line appears before the old one goes.
    s.destroy(line_obj, 0.02f);
}
