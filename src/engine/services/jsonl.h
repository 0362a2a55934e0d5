// An append-only log of JSON lines, kept in memory and, given a path, on disk.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class JsonLines {
  public:
    explicit JsonLines(std::string path = "") : path_(std::move(path)) {}
    void append(const nlohmann::ordered_json& line);
    const std::vector<nlohmann::ordered_json>& lines() const { return lines_; }

  private:
    std::string path_;
    std::vector<nlohmann::ordered_json> lines_;
    bool warned_ = false;
};

}  // namespace eng
