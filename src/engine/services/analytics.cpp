/*
 * Logs named events through a JsonLines log and reads the names back from its in-memory tail.
 */
#include "engine/services/analytics.h"

#include <algorithm>

#include "engine/clock.h"

namespace eng {

void LocalAnalytics::log_event(const std::string& name) {
    out_.append({{"time", iso8601(wall_clock().now())}, {"event", name}});
}

std::vector<std::string> LocalAnalytics::events() const { return events_since(0); }

std::vector<std::string> LocalAnalytics::events_since(size_t count) const {
    const auto& kept = out_.lines();
    const size_t first_kept = out_.appended() - kept.size();
    std::vector<std::string> out;
    // With 100 events logged and 64 kept, first_kept is 36: count 90 starts at index 54, count 10
    // at 0.
    for (size_t i = std::max(count, first_kept) - first_kept; i < kept.size(); ++i)
        out.push_back(kept[i]["event"]);
    return out;
}

}  // namespace eng
