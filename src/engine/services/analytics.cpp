#include "engine/services/analytics.h"

#include "engine/clock.h"

namespace eng {

void LocalAnalytics::log_event(const std::string& name) {
    out_.append({{"time", iso8601(wall_clock().now())}, {"event", name}});
}

std::vector<std::string> LocalAnalytics::events() const {
    std::vector<std::string> out;
    for (auto& l : out_.lines()) out.push_back(l["event"]);
    return out;
}

}  // namespace eng
