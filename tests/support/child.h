// Running a piece of a test in a child process that sees the machine
// otherwise: a directory made read-only, or file permissions that hold.
// (File permissions alone do not stop root's writes, and tests may run as root.)
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Forks, runs `setup` and then `body` in the child, and returns what `body`
// returned; nothing when `setup` fails (this machine cannot arrange it), and
// "the child crashed" when the child dies or cannot report.
std::optional<std::string> in_child(const std::function<bool()>& setup,
                                    const std::function<std::string()>& body);

// Runs `body` in a child with its log lines and stderr taken down: what
// `body` returned, then every line the child wrote to stderr.
std::optional<std::string> stderr_in_child(const std::function<std::string()>& body);

// Setups for in_child. A private mount namespace in which `dir` is read-only.
bool mount_read_only(const std::filesystem::path& dir);
// A private mount namespace in which `dir` is an empty disk of `bytes`.
bool mount_small_disk(const std::filesystem::path& dir, size_t bytes);
// Writes `dir`'s disk full, to the last byte it takes.
void fill_disk(const std::filesystem::path& dir);
// As root, become "nobody" (65534) so that file permissions apply; anyone
// else is already bound by them.
bool drop_root();
