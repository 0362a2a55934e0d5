/*
 * Queues each line in memory, dropping the oldest beyond kKept, then appends it to the file if
 * there is a path.
 */
#include "engine/services/jsonl.h"

#include <fstream>

#include "engine/log.h"

namespace eng {

void JsonLines::append(const nlohmann::ordered_json& line) {
    lines_.push_back(line);
    ++appended_;
    if (lines_.size() > kKept) lines_.pop_front();
    if (path_.empty()) return;
    std::ofstream out(path_, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    // Further failures stay silent.
    if (!out && !warned_) {
        log("cannot write " + path_ + "; only its last lines are kept, in memory");
        warned_ = true;
    }
}

}  // namespace eng
