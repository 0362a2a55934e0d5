// Recordings: one input is a replay file's bytes, or, when it does not start
// as one, a digit naming the format (1 to 3) and then the data unpacked, so that
// inputs reach the JSON past zlib's checksum. The decoder must take it or say
// why, within the fuzzer's memory limits; what it takes must encode and
// decode again to the same recording.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/replay_file.h"

namespace {

std::string as_file(const std::string& input) {
    if (input.rfind("pawmont-replay ", 0) == 0 || input.empty()) return input;
    const std::string body = input.substr(1);
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(body.data()), body.size(), 1);
    packed.resize(size);
    const char format = input[0] >= '1' && input[0] <= '3' ? input[0] : '3';
    return std::string("pawmont-replay ") + format + " " + kReplayVersion + "\n" + packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = as_file(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto r = decode_replay(bytes, error);
    if (!r) {
        if (error.empty()) std::abort();  // refused without a reason
        return 0;
    }
    const std::string once = encode_replay(*r);
    const auto again = decode_replay(once, error);
    if (!again || encode_replay(*again) != once) {
        std::fprintf(stderr, "a decoded recording does not survive encoding: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
