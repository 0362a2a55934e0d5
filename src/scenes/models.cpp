/*
 * Builds the game's dogs, owners, small animals, pickups and gate from primitive shapes, and
 * describes its particle effects. A figure is a tree of unscaled groups placed at the joints, with
 * the visible shapes hung beneath them, so that turning one group moves everything further along
 * the limb. Sizes and colours come from the breed and owner tables or from the rows for critters
 * and birds, and most positions are derived from those sizes. Joint names are shared between
 * figures, while the animation clips are loaded per rig and cached. The model builders return the
 * root group, with the figure looking along +z.
 */
#include "scenes/models.h"

#include <cmath>
#include <map>

#include "engine/object.h"
#include "scenes/assets.h"
#include "scenes/breeds.h"
#include "scenes/shapes.h"

using eng::Object;
using eng::Vec3;
using eng::Vec4;

namespace {

const Vec4 kBlack = rgb(0x151515);
const Vec4 kWhite = rgb(0xf5f5f0);

// Makes an empty joint: position and rotation are relative to the parent, and the angles are in
// degrees. It sets no scale, so the size of a body part does not stretch the joints and shapes
// below it.
Object* group(eng::Scene& s, Object* parent, const std::string& name, Vec3 pos = {0, 0, 0},
              Vec3 euler = {0, 0, 0}) {
    Object* g = s.create(name, parent);
    g->set_local_position(pos);
    g->set_local_rotation(eng::euler(euler));
    return g;
}

// Brings any index into 0 to 3, the range used for the dog and owner tables. The remainder of a
// negative number is negative in C++, hence the added 4: -1 gives -1, then 3, while 5 gives 1.
int wrap4(int i) { return ((i % 4) + 4) % 4; }

}  // namespace

// Clip sets are shared: the file for a rig is read at the first request, and later callers get the
// same constant set.
std::shared_ptr<const eng::ClipSet> rig_clips(const std::string& rig) {
    static std::map<std::string, std::shared_ptr<const eng::ClipSet>> loaded;
    // Indexing creates an empty slot for a new name, which the next line fills. If loading yields
    // null, the slot stays empty and the next request tries again.
    auto& set = loaded[rig];
    if (!set) set = eng::load_clips(asset_path("anim/" + rig + ".json"));
    return set;
}

// Builds a dog standing with its paws at about y 0 and its middle at the origin. With leg 0.3,
// body_h 0.3 and body_len 0.7, the top of the back is at 0.6, the body's middle at 0.435, the hip
// joints at 0.36 and the hind hips at z -0.217.
Object* add_dog_model(eng::Scene& s, Object* parent, int dog) {
    const DogBreed& b = breeds().dogs[size_t(wrap4(dog))];
    const Vec4 coat = b.coat, belly = b.belly, patch = b.patch;
    Object* m = group(s, parent, b.name + "Model");
    const float back = b.leg + b.body_h;         // height of the top of the back
    const float mid = b.leg + b.body_h * 0.45f;  // height of the body's middle
    const float half = b.body_len / 2;
    const float hips = b.leg + 0.06f;  // height of the hip and shoulder joints
    const float rear = -half * 0.62f;  // z of the hind hips

    // Every joint is a group at its pivot, so that a pose turns a leg about
    // its hip and a head about its neck. The body turns about the hind hips:
    // sitting lifts the front, a play-bow drops it.
    Object* body = group(s, m, "Body", {0, mid, rear});
    // Since the body group sits at the hind hips, this offset leads back to the middle of the dog;
    // parts centred on the trunk are placed from it.
    const Vec3 c{0, 0, -rear};  // the body's middle, from its pivot
    shape(s, body, "Trunk", Shape::Sphere, c, {0.34f, b.body_h, b.body_len}, coat);
    // Narrower than the trunk but lowered, so it shows only underneath: its lowest point is 0.53
    // of body_h below the middle, where the trunk ends at 0.5.
    shape(s, body, "Belly", Shape::Sphere, c + Vec3(0, -b.body_h * 0.18f, 0.02f),
          {0.28f, b.body_h * 0.7f, b.body_len * 0.8f}, belly);
    // The saddle mirrors this on top. It reaches 0.52 of body_h above the middle and is 0.01 wider
    // than the trunk, so the patch colour lies just outside the coat.
    if (b.saddle)
        shape(s, body, "Saddle", Shape::Sphere, c + Vec3(0, b.body_h * 0.16f, -0.04f),
              {0.35f, b.body_h * 0.72f, b.body_len * 0.78f}, patch);
    shape(s, body, "Chest", Shape::Sphere, c + Vec3(0, 0.02f, half * 0.75f),
          {0.3f, b.body_h * 1.05f, 0.3f}, b.saddle ? coat : belly);

    // Legs: thigh and shin of one length, built with the knee a little bent
    // so that a stride can reach out; front knees fold back, hind ones forward.
    constexpr float kBend = 20;
    const float ankle = 0.035f;
    // Thigh and shin each lean by 20 degrees, so each covers only seg times cos 20 of the height.
    // Dividing by twice that cosine makes the two span hip to ankle exactly: with hips at 0.36,
    // 0.325 / 1.879 gives about 0.173.
    const float seg = (hips - ankle) / (2 * std::cos(glm::radians(kBend)));
    const Vec4 paw_color = b.white_paws ? kWhite : belly;
    for (const char* leg : {"FL", "FR", "HL", "HR"}) {
        // The two letters of a leg's name steer the build: the first tells front from hind, the
        // second left from right.
        const float x = leg[1] == 'L' ? -0.1f : 0.1f;
        const bool front = leg[0] == 'F';
        const float fold = front ? kBend : -kBend;
        // Positions are measured from the body's pivot at the hind hips. Hind legs therefore sit
        // at z 0 and front legs at twice the distance to the middle, which places them as far
        // ahead of the middle as the hind ones are behind it.
        Object* hip = group(s, body, std::string("Leg") + leg,
                            {x, hips - mid, front ? -rear * 2 : 0}, {fold, 0, 0});
        shape(s, hip, "Thigh", Shape::Cylinder, {0, -seg / 2, 0}, {0.1f, seg + 0.04f, 0.1f}, coat);
        // The turns add up along the leg: 20 at a front hip, then -40 at the knee, leaves the shin
        // at -20, and the paw's 20 brings it back to level. The paw so ends up straight below the
        // hip. Changing one of the three angles alone would tilt the foot.
        Object* knee = group(s, hip, std::string("Knee") + leg, {0, -seg, 0}, {-2 * fold, 0, 0});
        shape(s, knee, "Shin", Shape::Cylinder, {0, -seg / 2, 0}, {0.08f, seg + 0.02f, 0.08f},
              coat);
        Object* paw = group(s, knee, std::string("Paw") + leg, {0, -seg, 0}, {fold, 0, 0});
        shape(s, paw, "Foot", Shape::Sphere, {0, -0.005f, 0.02f}, {0.1f, 0.07f, 0.13f}, paw_color);
    }

    // Head, looking forward from above the chest, turning about the neck.
    const float h = b.head;
    // The neck joint lies just under the top of the back, at nine tenths of the half length ahead
    // of the middle. It is a child of the body, so the head follows when the body tilts.
    Object* head = group(s, body, "Head", {0, back - mid - 0.02f, -rear + half * 0.9f});
    const Vec3 o{0, h * 0.37f, 0.1f};  // the skull's middle, from the neck
    // Nearly all parts of the head are measured in units of `h`, so a breed with a larger head
    // keeps the same face.
    shape(s, head, "Skull", Shape::Sphere, o, {h, h * 0.92f, h}, coat);
    const Vec4 muzzle = b.white_muzzle ? kWhite : belly;
    shape(s, head, "Muzzle", Shape::Sphere, o + Vec3(0, -h * 0.1f, h * 0.45f),
          {h * 0.55f, h * 0.36f, h * 0.7f}, muzzle);
    shape(s, head, "Nose", Shape::Sphere, o + Vec3(0, -h * 0.02f, h * 0.8f),
          {h * 0.2f, h * 0.15f, h * 0.15f}, kBlack);
    // Chin and tongue hang from one joint, so that the mouth opens by turning this group alone.
    Object* jaw = group(s, head, "Jaw", o + Vec3(0, -h * 0.22f, h * 0.12f));
    shape(s, jaw, "Chin", Shape::Sphere, {0, -h * 0.02f, h * 0.28f},
          {h * 0.45f, h * 0.18f, h * 0.55f}, muzzle);
    shape(s, jaw, "Tongue", Shape::Box, {0, -h * 0.06f, h * 0.45f},
          {h * 0.16f, h * 0.04f, h * 0.2f}, rgb(0xe46a7a), {20, 0, 0});
    // The factor -1 or 1 mirrors offsets and tilts, so each feature is written once for both
    // sides.
    for (float x : {-1.0f, 1.0f}) {
        shape(s, head, "Eye", Shape::Sphere, o + Vec3(x * h * 0.22f, h * 0.12f, h * 0.42f),
              {h * 0.13f, h * 0.15f, h * 0.1f}, kBlack);
        const char* side = x < 0 ? "EarL" : "EarR";
        switch (b.ears) {
            case Ears::Floppy: {
                // The joint is at the ear's upper end: the shape is 0.75h tall and centred 0.35h
                // lower, so it hangs down and swings from the top.
                Object* ear = group(s, head, side, o + Vec3(x * h * 0.45f, h * 0.25f, -h * 0.05f));
                shape(s, ear, "Ear", Shape::Sphere, {x * h * 0.05f, -h * 0.35f, 0},
                      {h * 0.2f, h * 0.75f, h * 0.42f}, b.ears_colour, {0, 0, x * 12});
                break;
            }
            case Ears::Pointed:
            case Ears::Big: {
                // Both upright kinds share one cone and differ only in proportions. The cone's
                // base lies a little below the joint, so the ear turns at its root and leaves no
                // gap to the skull.
                const bool big = b.ears == Ears::Big;
                Object* ear = group(s, head, side,
                                    o + Vec3(x * h * (big ? 0.28f : 0.24f), h * 0.35f, -h * 0.07f));
                shape(
                    s, ear, "Ear", Shape::Cone, {x * h * 0.04f, h * (big ? 0.27f : 0.2f), 0},
                    {h * (big ? 0.42f : 0.3f), h * (big ? 0.62f : 0.45f), h * (big ? 0.2f : 0.18f)},
                    b.ears_colour, {0, 0, -x * (big ? 18 : 12)});
                break;
            }
        }
    }

    // Tail, from its root on the rump.
    Object* tail = group(s, body, "Tail", c + Vec3(0, b.body_h * 0.3f, -half * 0.78f));
    // Whatever its form, the tail hangs from the one Tail joint, so turning that joint moves any
    // of them.
    switch (b.tail) {
        case Tail::Long:
            shape(s, tail, "Tail", Shape::Cylinder, {0, 0.14f, -0.08f}, {0.05f, 0.36f, 0.05f}, coat,
                  {-35, 0, 0});
            shape(s, tail, "TailTip", Shape::Sphere, {0, 0.3f, -0.18f}, {0.07f, 0.09f, 0.07f},
                  kWhite);
            break;
        case Tail::Curled: {
            // A chain of segments, each turning on the end of the one before,
            // curling up over the back.
            constexpr float kSeg = 0.075f;
            Object* at = tail;
            for (int i = 0; i < 5; ++i) {
                // Every segment after the first adds 40 degrees to the one before. With the root's
                // -35 the five stand at -35, 5, 45, 85 and 125 degrees, so the tail starts leaning
                // back and ends pointing forward and down.
                if (i > 0) at = group(s, at, "TailCurl", {0, kSeg, 0}, {40, 0, 0});
                // Each ball is longer than its step, 1.6 times kSeg, so neighbours overlap and the
                // chain looks unbroken while it thins from 0.1 to 0.068. The last two are white.
                shape(s, at, "Tail", Shape::Sphere, {0, kSeg / 2, 0},
                      {0.1f - float(i) * 0.008f, kSeg * 1.6f, 0.1f - float(i) * 0.008f},
                      i > 2 ? kWhite : coat);
            }
            tail->set_local_rotation(eng::euler({-35, 0, 0}));
            break;
        }
        case Tail::Stub:
            shape(s, tail, "Tail", Shape::Sphere, {0, 0.02f, -0.02f}, Vec3(0.1f), coat);
            break;
        case Tail::Bushy:
            // A brush held out back from its root, a little raised.
            shape(s, tail, "Tail", Shape::Sphere, {0, 0.1f, -0.17f}, {0.12f, 0.12f, 0.45f}, patch,
                  {30, 0, 0});
            break;
    }
    return m;
}

// Builds an owner from the hips: the legs hang from the root and everything above hangs from the
// spine, so leaning the upper body leaves the feet where they are. The index wraps as it does for
// dogs.
Object* add_owner_model(eng::Scene& s, Object* parent, int owner) {
    const OwnerLook& o = breeds().owners[size_t(wrap4(owner))];
    const Vec4 skin = o.skin, hair = o.hair, top = o.top, legs = o.legs;
    Object* m = group(s, parent, o.name + "Model");
    const float hip = o.old ? 0.82f : 0.86f;
    // Legs hang from the hips with the knee a little forward, so a stride can
    // reach; the upper body turns about the hips, arms about the shoulders.
    constexpr float kBend = 8;
    // The ankle is at 0.06, the height at which the 0.08 tall shoe, set 0.02 lower, just touches
    // the ground. For a hip at 0.86, the 0.8 between them split over two segments leaning 8
    // degrees gives about 0.404 each.
    const float seg = (hip - 0.06f) / (2 * std::cos(glm::radians(kBend)));
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -0.1f : 0.1f;
        // The knee bends forward here, the reverse of a dog's front leg, and the turns of -8, 16
        // and -8 again cancel so that the shoe stays flat.
        Object* thigh = group(s, m, std::string("Leg") + side, {x, hip, 0}, {-kBend, 0, 0});
        Object* knee = group(s, thigh, std::string("Knee") + side, {0, -seg, 0}, {2 * kBend, 0, 0});
        Object* foot = group(s, knee, std::string("Paw") + side, {0, -seg, 0}, {-kBend, 0, 0});
        // Under a skirt the legs are thinner and take the skin colour; otherwise they are as thick
        // as trousers and take the colour of the legs.
        const Vec3 limb =
            o.skirt ? Vec3(0.09f, seg + 0.04f, 0.09f) : Vec3(0.14f, seg + 0.04f, 0.14f);
        shape(s, thigh, "Leg", Shape::Cylinder, {0, -seg / 2, 0}, limb, o.skirt ? skin : legs);
        shape(s, knee, "Shin", Shape::Cylinder, {0, -seg / 2, 0}, limb, o.skirt ? skin : legs);
        shape(s, foot, "Shoe", Shape::Box, {0, -0.02f, 0.04f}, {0.13f, 0.08f, 0.26f}, o.shoes);
    }
    Object* spine = group(s, m, "Spine", {0, hip, 0});
    if (o.skirt) shape(s, spine, "Skirt", Shape::Cone, {0, -0.05f, 0}, {0.55f, 0.5f, 0.45f}, top);
    const float chest = 0.3f;
    // Centred at half its own height of 0.6, the torso starts exactly at the hip joint, and its
    // top at 0.6 meets the neck.
    shape(s, spine, "Torso", Shape::Cylinder, {0, chest, 0}, {0.4f, 0.6f, 0.26f}, top);
    shape(s, spine, "Shoulders", Shape::Sphere, {0, chest + 0.26f, 0}, {0.46f, 0.16f, 0.26f}, top);
    for (float x : {-1.0f, 1.0f}) {
        // The tilt of 8 degrees, mirrored by `x`, swings the hands outward and clear of the body.
        Object* arm =
            group(s, spine, x < 0 ? "ArmL" : "ArmR", {x * 0.22f, chest + 0.27f, 0}, {0, 0, x * 8});
        shape(s, arm, "Arm", Shape::Cylinder, {0, -0.27f, 0}, {0.1f, 0.56f, 0.1f}, top);
        shape(s, arm, "Hand", Shape::Sphere, {0, -0.58f, 0}, Vec3(0.11f), skin);
        // The cane belongs to the right arm's group, so it moves with that arm.
        if (o.old && x > 0)
            shape(s, arm, "Cane", Shape::Cylinder, {0.03f, -0.4f, 0.12f}, {0.04f, 0.9f, 0.04f},
                  rgb(0x5a3a1f), {0, 0, -14});
    }
    // A neck that shows between the shoulders and the chin; the head turns
    // on its top.
    const float neck = chest + 0.37f;
    shape(s, spine, "Neck", Shape::Cylinder, {0, neck, 0}, {0.11f, 0.14f, 0.11f}, skin);
    // The joint is 0.02 below the top of the neck, so the neck still reaches into the head when
    // the head turns.
    Object* head = group(s, spine, "Head", {0, neck + 0.05f, 0});
    const Vec3 c{0, 0.14f, 0};  // the face's middle, from the neck
    shape(s, head, "Face", Shape::Sphere, c, {0.26f, 0.3f, 0.27f}, skin);
    for (float x : {-1.0f, 1.0f}) {
        shape(s, head, "Eye", Shape::Sphere, c + Vec3(x * 0.06f, 0.02f, 0.12f),
              {0.04f, 0.05f, 0.03f}, kBlack);
    }
    shape(s, head, "Nose", Shape::Sphere, c + Vec3(0, -0.03f, 0.14f), {0.05f, 0.06f, 0.05f}, skin);
    shape(s, head, "Smile", Shape::Box, c + Vec3(0, -0.08f, 0.125f), {0.08f, 0.015f, 0.02f},
          rgb(0x8a3b3b));
    if (o.old) {
        // A fringe of white hair round a bald top, and a moustache.
        shape(s, head, "Hair", Shape::Sphere, c + Vec3(0, 0.0f, -0.03f), {0.28f, 0.2f, 0.26f},
              hair);
        shape(s, head, "Moustache", Shape::Box, c + Vec3(0, -0.055f, 0.13f), {0.12f, 0.03f, 0.03f},
              hair);
    } else {
        // This hair rises to 0.18 above the face's middle, beyond the 0.15 of the face, and covers
        // the crown. The fringe in the other branch stops at 0.1, which leaves the top bare.
        shape(s, head, "Hair", Shape::Sphere, c + Vec3(0, 0.06f, -0.02f), {0.28f, 0.24f, 0.28f},
              hair);
    }
    if (o.long_hair)
        shape(s, head, "Ponytail", Shape::Sphere, c + Vec3(0, -0.06f, -0.17f),
              {0.14f, 0.32f, 0.12f}, hair, {15, 0, 0});
    if (o.hat) {
        // Age decides the style of a hat: a brown one with a brim all round, or a red cap whose
        // peak sticks out only at the front.
        const Vec4 hat = o.old ? rgb(0x4a3b2e) : rgb(0xd83a3a);
        shape(s, head, "Hat", Shape::Cylinder, c + Vec3(0, 0.13f, 0), {0.28f, 0.1f, 0.28f}, hat);
        if (o.old)
            shape(s, head, "Brim", Shape::Cylinder, c + Vec3(0, 0.09f, 0), {0.38f, 0.02f, 0.38f},
                  hat);
        else
            shape(s, head, "Peak", Shape::Box, c + Vec3(0, 0.1f, 0.16f), {0.22f, 0.02f, 0.14f},
                  hat);
    }
    return m;
}

// --- Pickups and furniture ---------------------------------------------------

Object* add_coin_model(eng::Scene& s, Object* parent) {
    Object* m = group(s, parent, "CoinModel");
    // Turning the disc by 90 degrees about x stands it on its edge, with its flat sides facing
    // along z.
    shape(s, m, "Face", Shape::Cylinder, {0, 0.3f, 0}, {0.32f, 0.05f, 0.32f}, rgb(0xf6c530),
          {90, 0, 0});
    // The mark is 0.06 deep against the coin's 0.05, so it stands out by 0.005 on both sides and
    // can be seen from front and back.
    shape(s, m, "Mark", Shape::Box, {0, 0.3f, 0}, {0.08f, 0.16f, 0.06f}, rgb(0xd09a18));
    return m;
}

Object* add_bone_model(eng::Scene& s, Object* parent) {
    // The lift of 0.12 is the local position of the returned group itself. To place a bone, move
    // its parent; setting a new local position on the model would lose the lift.
    Object* m = group(s, parent, "BoneModel", {0, 0.12f, 0}, {0, 0, 0});
    const Vec4 bone = rgb(0xf3ecd8);
    // The turn about z lays the shaft along x. It is 0.4 long, so its ends are at -0.2 and 0.2,
    // where the pairs of knobs go.
    shape(s, m, "Shaft", Shape::Cylinder, {0, 0, 0}, {0.09f, 0.4f, 0.09f}, bone, {0, 0, 90});
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.05f, 0.05f})
            shape(s, m, "Knob", Shape::Sphere, {x, 0, z}, Vec3(0.12f), bone);
    return m;
}

Object* add_food_model(eng::Scene& s, Object* parent) {
    Object* m = group(s, parent, "FoodModel");
    shape(s, m, "Bowl", Shape::Cylinder, {0, 0.07f, 0}, {0.45f, 0.14f, 0.45f}, rgb(0xd8383a));
    // Centred on the bowl's rim at 0.14, the food shows only its upper half, a mound that rises to
    // 0.19, where the meat is centred.
    shape(s, m, "Food", Shape::Sphere, {0, 0.14f, 0}, {0.38f, 0.1f, 0.38f}, rgb(0x8a5a2a));
    shape(s, m, "Meat", Shape::Sphere, {0.05f, 0.19f, 0}, {0.14f, 0.08f, 0.1f}, rgb(0xb8483a));
    return m;
}

Object* add_booster_model(eng::Scene& s, Object* parent) {
    Object* m = group(s, parent, "BoosterModel");
    shape(s, m, "Orb", Shape::Sphere, {0, 0.5f, 0}, Vec3(0.42f), rgb(0x38c8f0));
    // The two bolts sit one above the other at the orb's front and turn opposite ways, 90 and -90
    // about y, to form a zigzag.
    shape(s, m, "Bolt", Shape::Wedge, {0.02f, 0.58f, 0.2f}, {0.06f, 0.2f, 0.14f}, rgb(0xfff25a),
          {0, 90, 20});
    shape(s, m, "Bolt", Shape::Wedge, {-0.02f, 0.42f, 0.2f}, {0.06f, 0.2f, 0.14f}, rgb(0xfff25a),
          {0, -90, 20});
    // At 0.6 across, the tilted ring clears the orb's 0.42 all round.
    shape(s, m, "Ring", Shape::Cylinder, {0, 0.5f, 0}, {0.6f, 0.03f, 0.6f}, rgb(0xfff25a),
          {20, 0, 0});
    shape(s, m, "Stand", Shape::Cylinder, {0, 0.08f, 0}, {0.4f, 0.16f, 0.4f}, rgb(0x4a4a5a));
    return m;
}

Object* add_gate_model(eng::Scene& s, Object* parent) {
    // The hinge is the origin; the gate runs along +x.
    Object* m = group(s, parent, "GateModel");
    const Vec4 wood = rgb(0xf2f0ea), dark = rgb(0xc8c2b4);
    // The posts are 0.1 wide, so with centres at 0.05 and 1.95 the gate spans exactly 0 to 2 from
    // the hinge.
    for (float x : {0.05f, 1.95f})
        shape(s, m, "Post", Shape::Box, {x, 0.6f, 0}, {0.1f, 1.2f, 0.1f}, wood);
    for (float y : {0.3f, 0.9f})
        shape(s, m, "Rail", Shape::Box, {1, y, 0}, {1.9f, 0.08f, 0.05f}, dark);
    // The eight pickets stand at 0.22 to 1.76 in steps of 0.22. Being 0.12 wide, they leave gaps
    // of 0.1, and their z offset brings them out in front of the rails.
    for (int i = 0; i < 8; ++i)
        shape(s, m, "Picket", Shape::Box, {0.22f + float(i) * 0.22f, 0.55f, 0.03f},
              {0.12f, 1.0f, 0.03f}, wood);
    return m;
}

namespace {

// Rats and cats share one four-legged body, birds one two-legged body; each
// kind is a row of proportions. Joints sit where they turn, named as the
// dog's are, so the same gaits plant their feet.
struct Critter {
    const char* kind;
    unsigned fur, ear_color;
    // Lengths are in scene units, but tail_lift is in degrees about x: the cat's 30 raises its
    // tail behind it.
    float leg, body_len, body_h, width, head, tail_len, tail_lift;
};
// Both creature_rig and add_creature_model search this table, so a new four-legged kind needs only
// a row here. Names must not repeat across the two tables, or both bodies would be built into one
// model.
const Critter kCritters[] = {
    {"rat", 0x8a8a8e, 0xe8a0a8, 0.07f, 0.24f, 0.1f, 0.12f, 0.09f, 0.24f, -80},
    {"cat", 0xe89a42, 0xe89a42, 0.14f, 0.42f, 0.18f, 0.2f, 0.18f, 0.3f, 30},
};

struct Bird {
    const char* kind;
    unsigned feather, beak;
    float leg, body_len, body_h, width, neck, head;
};
const Bird kBirds[] = {
    {"hen", 0xf5f5f0, 0xf2b41c, 0.1f, 0.32f, 0.24f, 0.26f, 0.06f, 0.13f},
    {"swan", 0xf5f5f0, 0xf07a1a, 0.08f, 0.5f, 0.26f, 0.34f, 0.34f, 0.12f},
};

// A jointed leg: hip, knee and paw groups down to the ground from `at`.
void add_leg(eng::Scene& s, Object* parent, const std::string& side, Vec3 at, float height,
             float bend, float thick, Vec4 color) {
    // The same split as for the dog's legs: two equal segments whose leaning lengths add up to
    // `height`. A hen's 0.1 with a bend of 12 degrees gives about 0.051 each. A positive bend puts
    // the knee back, a negative one forward, and the length is the same for both.
    const float seg = height / (2 * std::cos(glm::radians(std::abs(bend))));
    Object* hip = group(s, parent, "Leg" + side, at, {bend, 0, 0});
    shape(s, hip, "Thigh", Shape::Cylinder, {0, -seg / 2, 0}, {thick, seg + 0.02f, thick}, color);
    Object* knee = group(s, hip, "Knee" + side, {0, -seg, 0}, {-2 * bend, 0, 0});
    shape(s, knee, "Shin", Shape::Cylinder, {0, -seg / 2, 0}, {thick, seg + 0.01f, thick}, color);
    Object* paw = group(s, knee, "Paw" + side, {0, -seg, 0}, {bend, 0, 0});
    shape(s, paw, "Foot", Shape::Sphere, {0, 0, 0.01f}, {thick * 1.3f, thick * 0.7f, thick * 1.6f},
          color);
}

void add_critter(eng::Scene& s, Object* m, const Critter& c) {
    const Vec4 fur = rgb(c.fur);
    // Unlike the dog's, this body turns about its own middle, so the trunk sits at the group's
    // origin and the legs lie evenly before and behind it.
    const float mid = c.leg + c.body_h * 0.45f, half = c.body_len / 2;
    Object* body = group(s, m, "Body", {0, mid, 0});
    shape(s, body, "Trunk", Shape::Sphere, {0, 0, 0}, {c.width, c.body_h, c.body_len}, fur);
    // The hips sit inside the body, a little above its belly.
    const float hip = c.leg + c.body_h * 0.2f;
    for (const char* leg : {"FL", "FR", "HL", "HR"}) {
        const bool front = leg[0] == 'F';
        // The joint's position is relative to the body, while the height passed on is measured
        // from the ground. For the cat the middle is at 0.221 and the hip at 0.176, so the joint
        // goes 0.045 below the body's origin and the leg is 0.176 long.
        add_leg(
            s, body, leg,
            {(leg[1] == 'L' ? -1 : 1) * c.width * 0.3f, hip - mid, (front ? 1 : -1) * half * 0.5f},
            hip, front ? 15 : -15, c.width * 0.22f, fur);
    }
    Object* head = group(s, body, "Head", {0, c.body_h * 0.2f, half * 0.85f});
    const float h = c.head;
    shape(s, head, "Skull", Shape::Sphere, {0, h * 0.3f, h * 0.35f}, Vec3(h), fur);
    // A cone points up by itself; the turn of 90 degrees about x aims it forward.
    shape(s, head, "Snout", Shape::Cone, {0, h * 0.2f, h * 0.95f}, {h * 0.5f, h * 0.6f, h * 0.5f},
          fur, {90, 0, 0});
    for (float x : {-1.0f, 1.0f}) {
        shape(s, head, "Eye", Shape::Sphere, {x * h * 0.22f, h * 0.42f, h * 0.78f}, Vec3(h * 0.14f),
              kBlack);
        Object* ear = group(s, head, x < 0 ? "EarL" : "EarR", {x * h * 0.28f, h * 0.72f, h * 0.3f});
        shape(s, ear, "Ear", Shape::Cone, {0, h * 0.16f, 0}, {h * 0.36f, h * 0.42f, h * 0.16f},
              rgb(c.ear_color));
    }
    Object* tail = group(s, body, "Tail", {0, c.body_h * 0.1f, -half * 0.9f}, {c.tail_lift, 0, 0});
    // Shifted back by half its length, the tail has its front end on the joint and swings from the
    // root. It takes the ear colour, which for the rat differs from the fur.
    shape(s, tail, "Tail", Shape::Cylinder, {0, 0, -c.tail_len / 2},
          {c.width * 0.14f, c.tail_len, c.width * 0.14f}, rgb(c.ear_color), {90, 0, 0});
}

void add_bird(eng::Scene& s, Object* m, const Bird& b) {
    const Vec4 feather = rgb(b.feather), beak = rgb(b.beak);
    const float mid = b.leg + b.body_h * 0.45f;
    Object* body = group(s, m, "Body", {0, mid, 0});
    shape(s, body, "Trunk", Shape::Sphere, {0, 0, 0}, {b.width, b.body_h, b.body_len}, feather);
    for (float x : {-1.0f, 1.0f}) {
        // The joint is near the wing's upper front end, since the shape is set lower and further
        // back, so the wing swings from the shoulder.
        Object* wing = group(s, body, x < 0 ? "WingL" : "WingR",
                             {x * b.width * 0.45f, b.body_h * 0.2f, b.body_len * 0.1f});
        shape(s, wing, "Wing", Shape::Sphere, {x * 0.01f, -b.body_h * 0.15f, -b.body_len * 0.2f},
              {0.04f, b.body_h * 0.55f, b.body_len * 0.6f}, feather);
        // The hip is at the height of b.leg, which lies within the trunk, so no gap shows. The
        // sides "L" and "R" give joints named LegL and LegR, as on the owner.
        add_leg(s, body, x < 0 ? "L" : "R", {x * b.width * 0.2f, b.leg - mid, 0}, b.leg, -12,
                0.025f, beak);
    }
    Object* neck = group(s, body, "Neck", {0, b.body_h * 0.3f, b.body_len * 0.38f});
    shape(s, neck, "Neck", Shape::Cylinder, {0, b.neck / 2, 0}, {0.06f, b.neck + 0.04f, 0.06f},
          feather);
    // Placed at the end of the neck, so the same code serves the hen's 0.06 and the swan's 0.34,
    // and the head follows any turn of the neck.
    Object* head = group(s, neck, "Head", {0, b.neck, 0});
    shape(s, head, "Skull", Shape::Sphere, {0, b.head * 0.3f, 0}, Vec3(b.head), feather);
    shape(s, head, "Beak", Shape::Cone, {0, b.head * 0.25f, b.head * 0.7f}, {0.04f, 0.07f, 0.04f},
          beak, {90, 0, 0});
    for (float x : {-1.0f, 1.0f})
        shape(s, head, "Eye", Shape::Sphere, {x * b.head * 0.35f, b.head * 0.4f, b.head * 0.25f},
              Vec3(0.025f), kBlack);
    // Both sides would be plain character pointers here, and comparing those tests addresses, not
    // text; hence the string.
    if (std::string(b.kind) == "hen")
        shape(s, head, "Comb", Shape::Box, {0, b.head * 0.85f, 0}, {0.02f, 0.06f, 0.08f},
              rgb(0xe02a2a));
}

}  // namespace

// Tells which rig a kind is built on: "cat" gives "critter", for which rig_clips would read
// anim/critter.json. A kind in neither table gives an empty string, to be checked for before
// asking for clips.
std::string creature_rig(const std::string& kind) {
    for (const Critter& c : kCritters)
        if (kind == c.kind) return "critter";
    for (const Bird& b : kBirds)
        if (kind == b.kind) return "bird";
    return "";
}

// The match is exact, including case. An unknown kind still returns a group, only with nothing in
// it, so the result does not tell whether the kind was found.
Object* add_creature_model(eng::Scene& s, Object* parent, const std::string& kind) {
    Object* m = group(s, parent, kind + "Model");
    for (const Critter& c : kCritters)
        if (kind == c.kind) add_critter(s, m, c);
    for (const Bird& b : kBirds)
        if (kind == b.kind) add_bird(s, m, b);
    return m;
}

// --- Effects -------------------------------------------------------------------

Object* add_effect(eng::Scene& s, Object* parent, const std::string& name,
                   const eng::ParticleStyle& style) {
    // The emitter gets an object of its own under `parent`, so an effect can be moved or switched
    // without touching the model beside it.
    Object* o = s.create(name, parent);
    o->add<eng::ParticleEmitter>()->style = style;
    return o;
}

// Fields named this way must keep the order in which the struct declares them, and those left out,
// here the rate, keep the struct's defaults. The end colour has alpha 0, as in the other effects.
eng::ParticleStyle hit_effect() {
    return {.color = {1, 0.9f, 0.5f, 1},
            .end_color = {0.6f, 0.55f, 0.5f, 0},
            .burst = 24,
            .speed = 3.5f,
            .spread = 1,
            .gravity = 6,
            .life = 0.6f,
            .size = 0.12f,
            .radius = 0.1f};
}

// Sets a rate as well as a burst, where the hit and the bark give only a burst.
eng::ParticleStyle eat_effect() {
    return {.color = {1, 0.45f, 0.6f, 1},
            .end_color = {1, 0.8f, 0.4f, 0},
            .rate = 18,
            .burst = 8,
            .speed = 1.2f,
            .spread = 0.5f,
            .gravity = -0.8f,
            .life = 1,
            .size = 0.12f,
            .radius = 0.25f};
}

eng::ParticleStyle bark_effect() {
    return {.color = {1, 1, 0.9f, 0.95f},
            .end_color = {1, 0.9f, 0.5f, 0},
            .burst = 18,
            .speed = 2.2f,
            .spread = 1,
            .gravity = 0,
            .life = 0.45f,
            .size = 0.1f,
            .radius = 0.05f};
}

eng::ParticleStyle booster_effect() {
    return {.color = {0.4f, 0.9f, 1, 0.9f},
            .end_color = {1, 1, 0.4f, 0},
            .rate = 40,
            .burst = 20,
            .speed = 1.5f,
            .spread = 0.8f,
            .gravity = -1.5f,
            .life = 0.7f,
            .size = 0.14f,
            .radius = 0.4f};
}

// The burst is set to 0 explicitly instead of being left to the default, so the sparkle rests on
// its low rate alone.
eng::ParticleStyle coin_sparkle() {
    return {.color = {1, 1, 0.7f, 1},
            .end_color = {1, 0.8f, 0.2f, 0},
            .rate = 4,
            .burst = 0,
            .speed = 0.3f,
            .spread = 1,
            .gravity = 0,
            .life = 0.7f,
            .size = 0.1f,
            .radius = 0.25f};
}
