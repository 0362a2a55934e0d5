// The analytics service: named events, nothing attached. The local one
// appends {"time", "event"} lines to analytics.jsonl.
#pragma once

#include <string>
#include <vector>

#include "engine/services/jsonl.h"

namespace eng {

// The events a service keeps where the game can read them back, for
// scripts that check them and replays that compare them.
class KeptEvents {
  public:
    virtual ~KeptEvents() = default;
    virtual std::vector<std::string> events() const = 0;
    // How many events were ever logged, and those logged since the first
    // `count` of them (as many as are still kept in memory).
    virtual size_t logged() const = 0;
    virtual std::vector<std::string> events_since(size_t count) const = 0;
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void log_event(const std::string& name) = 0;
    // Null for a service that keeps nothing to read back.
    virtual const KeptEvents* kept() const { return nullptr; }
};

class LocalAnalytics : public Analytics, public KeptEvents {
  public:
    explicit LocalAnalytics(std::string path = "") : out_(std::move(path)) {}
    void log_event(const std::string& name) override;
    const KeptEvents* kept() const override { return this; }
    std::vector<std::string> events() const override;
    size_t logged() const override { return out_.appended(); }
    std::vector<std::string> events_since(size_t count) const override;

  private:
    JsonLines out_;
};

Analytics& analytics();

}  // namespace eng
