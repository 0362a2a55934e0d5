#include "scenes/breeds.h"

#include <utility>

#include "engine/log.h"
#include "scenes/assets.h"
#include "scenes/colour_field.h"

using nlohmann::json;

namespace {

constexpr size_t kEntries = 4;

// The result refers into `j`, so `j` must outlive it. `contains` has to be tested first, because
// indexing a const json object by an absent key is undefined.
const json& four(const json& j, const char* field, const DataReader& r) {
    if (!j.contains(field) || !j[field].is_array() || j[field].size() != kEntries)
        r.fail(field, "must be a list of four entries");
    return j[field];
}

// The position in `names` becomes the enum value, so the names must stand in the enumerators'
// order: "stub" is at 2 in the tails, which gives Tail::Stub. An empty text gives `def`.
template <typename E, size_t N>
E pick(const DataReader& r, const json& j, const char* field, const char* const (&names)[N],
       E def) {
    const std::string s = r.get_text(j, field, "");
    if (s.empty()) return def;
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return E(i);
    r.fail(field, "must be one of " + std::string(names[0]) + ", ..., " + names[N - 1]);
}

// The fields both kinds of entry share a form of: a name, colours and
// yes-or-no features, each field naming a member.
template <typename T>
struct Fields {
    std::vector<std::pair<const char*, eng::Vec4 T::*>> colours;
    std::vector<std::pair<const char*, bool T::*>> flags;
};

// `t` starts with the defaults from its struct, and each member's present value is passed as its
// own fallback. Only the name has no fallback.
template <typename T>
T common(const DataReader& r, const json& j, const Fields<T>& f) {
    T t;
    t.name = r.get_text(j, "name", "");
    if (t.name.empty()) r.fail("name", "must be a non-empty text");
    for (auto [field, member] : f.colours) t.*member = get_colour(r, j, field, t.*member);
    for (auto [field, member] : f.flags) t.*member = r.get_bool(j, field, t.*member);
    return t;
}

DogBreed dog(const DataReader& r, const json& j) {
    static const char* const kEars[] = {"floppy", "pointed", "big"};
    static const char* const kTails[] = {"long", "curled", "stub", "bushy"};
    static const Fields<DogBreed> kFields{{{"coat", &DogBreed::coat},
                                           {"belly", &DogBreed::belly},
                                           {"patch", &DogBreed::patch},
                                           {"ears_colour", &DogBreed::ears_colour}},
                                          {{"saddle", &DogBreed::saddle},
                                           {"white_paws", &DogBreed::white_paws},
                                           {"white_muzzle", &DogBreed::white_muzzle}}};
    DogBreed b = common(r, j, kFields);
    b.leg = r.get_float(j, "leg", b.leg);
    b.body_len = r.get_float(j, "body_length", b.body_len);
    b.body_h = r.get_float(j, "body_height", b.body_h);
    b.head = r.get_float(j, "head", b.head);
    b.ears = pick(r, j, "ears", kEars, b.ears);
    b.tail = pick(r, j, "tail", kTails, b.tail);
    return b;
}

OwnerLook owner(const DataReader& r, const json& j) {
    static const Fields<OwnerLook> kFields{{{"skin", &OwnerLook::skin},
                                            {"hair", &OwnerLook::hair},
                                            {"top", &OwnerLook::top},
                                            {"legs", &OwnerLook::legs},
                                            {"shoes", &OwnerLook::shoes}},
                                           {{"long_hair", &OwnerLook::long_hair},
                                            {"skirt", &OwnerLook::skirt},
                                            {"hat", &OwnerLook::hat},
                                            {"old", &OwnerLook::old}}};
    return common(r, j, kFields);
}

// `read` makes one T from one object; its type also settles T.
template <typename T>
std::vector<T> entries(const DataReader& r, const json& j, const char* field,
                       T (*read)(const DataReader&, const json&)) {
    std::vector<T> out;
    const json& list = four(j, field, r);
    for (size_t i = 0; i < kEntries; ++i) {
        // The third dog gives "dogs[2]", and its reader gets a DataReader made for that place.
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) r.fail(where, "must be an object");
        out.push_back(read(r.at(where), list[i]));
    }
    return out;
}

Breeds plain() {
    Breeds b;
    for (size_t i = 1; i <= kEntries; ++i) {
        b.dogs.push_back({});
        b.dogs.back().name = "Dog" + std::to_string(i);
        b.owners.push_back({});
        b.owners.back().name = "Owner" + std::to_string(i);
    }
    return b;
}

}  // namespace

// One bad owner also discards the dogs already read. Exceptions other than DataError pass on to
// the caller.
Breeds read_breeds(const std::string& relative) {
    try {
        const json j = load_json(relative);
        const DataReader r{asset_path(relative)};
        return {entries(r, j, "dogs", dog), entries(r, j, "owners", owner)};
    } catch (const DataError& e) {
        eng::log(std::string("breeds: ") + e.what() + "; four plain dogs and owners stand in");
        return plain();
    }
}

const Breeds& breeds() {
    static const Breeds loaded = read_breeds();
    return loaded;
}
