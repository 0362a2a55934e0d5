#include "engine/write_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

bool write_file(const std::string& path, std::string_view bytes, std::string& why) {
    static std::atomic<unsigned> serial{0};
    // Unique to this process and call, so two writers never share one; a
    // ".part" left by a run killed mid-write is known for what it is.
    const std::string part =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = "cannot create " + part + ": " + std::strerror(errno);
        return false;
    }
    // The data reaches the disk before the name does: after a power cut the
    // file is the old one or the whole new one.
    // Each step's errno is kept where it fails, so the message names that step's.
    int err = 0;
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(part.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        why = "cannot write " + path + ": " + std::strerror(err);
        ::unlink(part.c_str());
        return false;
    }
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    // And the rename itself, where the file system lets a directory be synced.
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

std::string write_new_file(const std::string& stem, const std::string& ext, std::string_view bytes,
                           std::string& why) {
    constexpr int kTries = 1000;
    for (int n = 1; n <= kTries; ++n) {
        const std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = "cannot create " + path + ": " + std::strerror(errno);
            return "";
        }
        int err = 0;
        if (!write_all(fd, bytes) || ::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) {
            why = "cannot write " + path + ": " + std::strerror(err);
            ::unlink(path.c_str());
            return "";
        }
        return path;
    }
    why = "every name from " + stem + ext + " to " + stem + "-" + std::to_string(kTries) + ext +
          " is taken";
    return "";
}

}  // namespace eng
