/*
 * Runs the game as a child process and reports its exit status, wall time and peak memory, and
 * gives each run a temporary directory that lives as long as its object.
 */
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

extern char** environ;

namespace fs = std::filesystem;

ProcessResult run_pawmont(const std::vector<std::string>& args, const std::string& output) {
    std::vector<std::string> all = {PAWMONT_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not change until the spawn is done.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in order: output is already the file, so errors join it there.
    posix_spawn_file_actions_adddup2(&files, 1, 2);

    ProcessResult r;
    const auto start = std::chrono::steady_clock::now();
    r.spawned_ms = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, PAWMONT_BIN, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) return r;
    int status = 0;
    // wait4 gives the usage of this child alone, so an earlier, larger run cannot raise the peak.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal has no exit code and reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peak_rss_mb = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return r;
}

DataDir::DataDir(const std::string& what) {
    static std::atomic<int> count{0};
    // The process id and counter keep directories apart, both between processes and within one.
    path =
        (fs::temp_directory_path() / ("pawmont-bench-" + what + "-" + std::to_string(::getpid()) +
                                      "-" + std::to_string(count++)))
            .string();
    fs::remove_all(path);
    fs::create_directories(path);
}

DataDir::~DataDir() { fs::remove_all(path); }
