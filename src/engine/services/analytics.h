// The analytics service: named events, nothing attached. The local one
// appends {"time", "event"} lines to analytics.jsonl.
#pragma once

#include <string>
#include <vector>

#include "engine/services/jsonl.h"

namespace eng {

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void log_event(const std::string& name) = 0;
};

class LocalAnalytics : public Analytics {
  public:
    explicit LocalAnalytics(std::string path = "") : out_(std::move(path)) {}
    void log_event(const std::string& name) override;
    std::vector<std::string> events() const;
    // How many events were ever logged, and those logged since the first
    // `count` of them (as many as are still kept in memory).
    size_t logged() const { return out_.appended(); }
    std::vector<std::string> events_since(size_t count) const;

  private:
    JsonLines out_;
};

Analytics& analytics();

}  // namespace eng
