// An append-only log of JSON lines: on disk, given a path, every line; in
// memory only the most recent ones, for tests and scripts to read back. A
// session that never ends must not keep every line it ever wrote.
#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class JsonLines {
  public:
    // Enough for what one scene or one script step writes, many times over.
    static constexpr size_t kKept = 64;

    explicit JsonLines(std::string path = "") : path_(std::move(path)) {}
    void append(const nlohmann::ordered_json& line);
    // The last kKept lines appended, oldest first.
    const std::deque<nlohmann::ordered_json>& lines() const { return lines_; }
    // Every line ever appended, kept or not: where a reader left off.
    size_t appended() const { return appended_; }

  private:
    std::string path_;
    std::deque<nlohmann::ordered_json> lines_;
    size_t appended_ = 0;
    bool warned_ = false;
};

}  // namespace eng
