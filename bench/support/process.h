// Running the game binary from a benchmark, as a player's launch would.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;         // exit status, or -1 when it did not exit normally
    double seconds = 0;      // wall time from spawn to exit
    double peak_rss_mb = 0;  // the child's peak resident memory (getrusage)
    double spawned_ms = 0;   // the steady clock just before the spawn, in ms
};

// Runs `pawmont` with these arguments and waits for it. Its output, stdout
// and stderr both, goes to the file `output`, or is discarded.
ProcessResult run_pawmont(const std::vector<std::string>& args,
                          const std::string& output = "/dev/null");

// A fresh data directory for the game, removed on destruction.
struct DataDir {
    std::string path;
    explicit DataDir(const std::string& what);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
};
