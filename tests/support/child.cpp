/*
 * Runs test code in a forked child and brings its string back through a pipe, while the exit
 * status tells a failed setup from a crash. The mount and privilege helpers change the calling
 * process itself, so they belong in the child's setup, where their effect ends with it.
 */
#include "support/child.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/log.h"

std::optional<std::string> in_child(const std::function<bool()>& setup,
                                    const std::function<std::string()>& body) {
    constexpr int kNoSetup = 3;
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        // _exit skips the exit handlers and stream flushes inherited from the parent, which would
        // otherwise run twice.
        if (!setup()) ::_exit(kNoSetup);
        const std::string out = body();
        ::_exit(::write(fds[1], out.data(), out.size()) == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    // Read to the end before waiting: a result larger than the pipe's buffer would block the child
    // in write while the parent waited for its exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSetup) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child crashed";
    return out;
}

// A mount namespace of this process's own, whose mounts no one else sees.
static bool own_mounts() {
    // Without root, a new user namespace is what grants the right to mount.
    const bool own = ::unshare(CLONE_NEWNS) == 0 ||
                     (::geteuid() != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0);
    return own && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mount_read_only(const std::filesystem::path& dir) {
    const char* d = dir.c_str();
    // The bind makes dir a mount point of its own; the read-only flag takes effect only on the
    // remount.
    return own_mounts() && ::mount(d, d, nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool mount_small_disk(const std::filesystem::path& dir, size_t bytes) {
    const std::string size = "size=" + std::to_string(bytes);
    return own_mounts() && ::mount("none", dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

void fill_disk(const std::filesystem::path& dir) {
    std::ofstream f(dir / "filler", std::ios::binary);
    const std::string block(512, 'x');
    for (int i = 0; i < 1 << 20 && f.write(block.data(), std::streamsize(block.size())); ++i) {
    }
    f.close();
    // The last partial block too, byte by byte.
    std::ofstream tail(dir / "filler-tail", std::ios::binary);
    // Flushing each byte makes a full disk show at once instead of hiding in the stream's buffer.
    for (int i = 0; i < 4096 && tail.put('x') && tail.flush(); ++i) {
    }
}

bool drop_root() {
    if (::geteuid() != 0) return true;
    constexpr gid_t kNobody = 65534;
    // Groups go first, because setuid gives up the right to change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() != 0;
}

std::optional<std::string> stderr_in_child(const std::function<std::string()>& body) {
    return in_child([] { return true; },
                    [&body] {
                        eng::set_log_quiet(false);
                        char name[] = "/tmp/pawmont-stderr-XXXXXX";
                        const int fd = ::mkstemp(name);
                        ::dup2(fd, 2);
                        std::string out = body();
                        std::ifstream in(name);
                        ::unlink(name);
                        for (std::string line; std::getline(in, line);) out += line + "\n";
                        return out;
                    });
}
