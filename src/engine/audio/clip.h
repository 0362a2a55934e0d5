// Audio clips: mono 16-bit samples with a name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int rate = 22050;
    std::vector<int16_t> samples;
    float length() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.0f; }
};
using Clip = std::shared_ptr<const AudioClip>;

// A clip of silence, for scenes whose sounds are made later.
Clip silent_clip(const std::string& name, float seconds);

}  // namespace eng
