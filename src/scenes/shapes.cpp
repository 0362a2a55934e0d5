/*
 * Makes coloured shapes as scene objects whose size is their local scale, over one shared set of
 * unit meshes.
 */
#include "scenes/shapes.h"

#include "engine/object.h"
#include "engine/render/mesh_renderer.h"

eng::MeshPtr unit_mesh(Shape s) {
    // The round shapes bring a coarser copy for when they are small on screen:
    // a dog is some thirty of them.
    static const eng::MeshPtr meshes[] = {
        eng::box_mesh({1, 1, 1}),
        eng::with_coarse(eng::sphere_mesh(0.5f, 10, 14), eng::sphere_mesh(0.5f, 6, 10)),
        eng::with_coarse(eng::cylinder_mesh(0.5f, 1, 14), eng::cylinder_mesh(0.5f, 1, 8)),
        eng::with_coarse(eng::cone_mesh(0.5f, 1, 14), eng::cone_mesh(0.5f, 1, 8)),
        eng::wedge_mesh({1, 1, 1}),
    };
    // The enum value is the index, so the table must keep the order of Shape. It is built once, on
    // the first call.
    return meshes[int(s)];
}

eng::Object* shape(eng::Scene& scene, eng::Object* parent, const std::string& name, Shape s,
                   eng::Vec3 pos, eng::Vec3 size, eng::Vec4 color, eng::Vec3 euler) {
    eng::Object* o = scene.create(name, parent);
    o->set_local_position(pos);
    o->set_local_rotation(eng::euler(euler));
    o->set_local_scale(size);
    auto* mr = o->add<eng::MeshRenderer>();
    mr->mesh = unit_mesh(s);
    mr->color = color;
    return o;
}

// An object without a renderer passes through unchanged, so calls can be nested freely.
eng::Object* paint(eng::Object* o, eng::Surface s) {
    if (auto* mr = o->get<eng::MeshRenderer>()) mr->surface = s;
    return o;
}

eng::Vec4 rgb(unsigned hex, float alpha) {
    // Each byte is shifted down, masked and scaled to 0..1: 0xe8c040 gives 232, 192 and 64, or
    // about 0.91, 0.75 and 0.25.
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
            float(hex & 0xff) / 255.0f, alpha};
}
