/*
 * Checks each listed data file and prints its verdict, carrying on past bad ones so one run covers
 * them all.
 */
#include "app/check_level_command.h"

#include <iostream>

#include "scenes/level_scene.h"

int run_check_level(const Options& o) {
    int failed = 0;
    for (const std::string& file : o.files) {
        const size_t n = check_data_file(file).size();
        std::cout << file << ": "
                  << (n == 0 ? std::string("ok")
                             : std::to_string(n) + (n == 1 ? " problem" : " problems"))
                  << "\n";
        // Adds 1 for a bad file, whether it has one problem or five.
        failed += n > 0;
    }
    return failed ? 1 : 0;
}
