// The outside addresses that the menu opens: the maker's app list, the rate-us
// page, the privacy policy and the store pages of the three promoted apps.
// They are configuration of the build, read from assets/config/links.json; a
// missing or malformed file (or field) is reported and the built-in
// defaults stay.
#pragma once

#include <array>
#include <string>

struct MenuLinks {
    static std::string moregames;
    static std::string rateus;
    static std::string privacy;
    static std::array<std::string, 3> promoted;

    // False (after logging a line naming the file) when something was unusable.
    static bool load(const std::string& path);
    static void reset();  // back to the built-in defaults
};
