/*
 * Reads one group of ui/focus.json and applies it to a scene that is already built. Each name in
 * the main, back and skip lists is looked up through the whole object tree, and the matches get
 * that flag on a FocusMark; the keep list becomes a KeyCapture object. Bad data is logged and
 * skipped, so a scene still opens without its marks.
 */
#include "scenes/focus_marks.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/focus.h"
#include "scenes/assets.h"

using nlohmann::json;

namespace {

// An object's name or the end of its path ("LevelCompletePanel/HomeButton").
bool named(const eng::Object& o, const std::string& name) {
    if (o.name == name) return true;
    if (name.find('/') == std::string::npos) return false;
    // A path ends in "/" and the object's own name: most objects of a scene
    // of thousands are told apart by that without building their paths.
    const size_t own = o.name.size();
    // For "Panel/Home" and an object "Home", own is 4 and the character before the last four is
    // the slash, so the full path is worth building.
    const bool ends_in_own =
        name.size() > own && name.ends_with(o.name) && name[name.size() - own - 1] == '/';
    // An object whose own name holds a slash can match without passing the quick test, so it goes
    // on to the full comparison.
    if (!ends_in_own && o.name.find('/') == std::string::npos) return false;
    const std::string path = o.path();
    if (path == name) return true;
    return path.size() > name.size() &&
           path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// Does not stop at the first match: objects sharing a name are all passed to f and counted.
void each_named(eng::Object& o, const std::string& name, int& found,
                const std::function<void(eng::Object&)>& f) {
    if (named(o, name)) f(o), ++found;
    for (size_t i = 0; i < o.child_count(); ++i) each_named(*o.child(i), name, found, f);
}

// `group` must be a JSON object, as value() throws on other types. A missing field gives an empty
// list without a log line.
std::vector<std::string> names(const json& group, const char* field, const std::string& where) {
    std::vector<std::string> out;
    const json& list = group.value(field, json::array());
    if (!list.is_array()) {
        eng::log("focus: " + where + "." + field + " is not a list; left out");
        return out;
    }
    for (const json& n : list)
        if (n.is_string())
            out.push_back(n.get<std::string>());
        else
            eng::log("focus: " + where + "." + field + " holds something that is not a name");
    return out;
}

}  // namespace

void mark_focus(eng::Scene& s, const std::string& group) {
    json all;
    try {
        all = load_json("ui/focus.json");
    } catch (const DataError& e) {
        eng::log(std::string("focus: ") + e.what() + "; the controls keep no marks");
        return;
    }
    const json g = all.value(group, json::object());
    // A group the file lacks arrives here as an empty object and simply yields no marks.
    if (!g.is_object()) return;
    using Flag = bool eng::FocusMark::*;
    const std::pair<const char*, Flag> flags[] = {{"main", &eng::FocusMark::main},
                                                  {"back", &eng::FocusMark::back},
                                                  {"skip", &eng::FocusMark::skip}};
    for (const auto& [field, member] : flags)
        for (const std::string& name : names(g, field, group)) {
            int found = 0;
            const Flag flag = member;  // a lambda cannot take a structured binding in clang 14
            for (auto& r : s.roots())
                each_named(*r, name, found, [flag](eng::Object& o) {
                    // Reuses an existing mark, so a control listed under two fields carries both
                    // flags on one component.
                    eng::FocusMark* m = o.get<eng::FocusMark>();
                    (m ? m : o.add<eng::FocusMark>())->*flag = true;
                });
            if (!found)
                eng::log("focus: " + group + "." + field + " names " + name +
                         ", which is not in the scene");
        }
    if (const auto kept = names(g, "keep", group); !kept.empty())
        s.create("FocusKeeps")->add<eng::KeyCapture>()->keys = kept;
}
