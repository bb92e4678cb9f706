/*
 * Starts other programs with posix_spawnp and collects their exit status. RunProgram and
 * RunProgramForOutput both go through Spawn, which sets up descriptors and signals, and then
 * through WaitFor; only the second adds a pipe for stdout. Each started program must be waited for
 * once, here or in a detached thread, or it remains a zombie.
 */
#include "platform/core/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// The exit status as a shell reports it.
int StatusCode(int status) {
    // Exit status 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return StatusCode(status);
}

// Frees both spawn objects on every way out of Spawn. Copying is deleted because two owners would
// destroy the same objects twice.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

namespace {

// Starts the program with stdin on /dev/null and, when `outputFd` is not -1, stdout on it and
// stderr on /dev/null. False with errno set when it could not be started.
bool Spawn(const std::vector<std::string>& argv, int outputFd, pid_t& pid) {
    if (argv.empty() || argv.front().empty()) {
        errno = EINVAL;
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the caller's strings, which stay in place until posix_spawnp returns;
    // the list must end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    SpawnSetup setup;
    // The program must not read our terminal nor inherit our serial ports and files.
    int rc = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && outputFd >= 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, outputFd, STDOUT_FILENO);
    if (rc == 0 && outputFd >= 0)
        rc = posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The actions run in the order added: descriptors from 3 up may be closed only after outputFd
    // has been copied to stdout.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // Signals blocked or ignored by this process's threads are not the program's business.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&setup.attributes, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&setup.attributes, &all);
    if (rc == 0) rc = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (rc == 0) rc = posix_spawnp(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    if (rc != 0) {
        // The posix_spawn functions return the error number instead of setting errno, so it is
        // passed on here.
        errno = rc;
        return false;
    }
    return true;
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv, bool wait, int* exitCode) {
    pid_t pid = 0;
    if (!Spawn(argv, -1, pid)) return false;
    if (wait) {
        const int code = WaitFor(pid);
        if (exitCode) *exitCode = code;
    } else {
        try {
            std::thread([pid] { WaitFor(pid); }).detach();
        } catch (const std::system_error&) {
            // Without a reaper the ended program stays a zombie until we exit; it still ran.
        }
    }
    return true;
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return std::string();
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = ::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last entry count: for "/bin:" start reaches 5, the length, and the
    // current folder is tried.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

bool RunProgramForOutput(const std::vector<std::string>& argv, std::string& output, int* exitCode) {
    output.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t pid = 0;
    if (!Spawn(argv, fds[1], pid)) {
        // close may change errno, so the reason for the failure is kept across both calls.
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        errno = error;
        return false;
    }
    ::close(fds[1]);
    char buffer[4096];
    // Our own write end is closed by now; otherwise read would never report the end. Reading goes
    // on past the cap and drops the surplus, and the wait comes only afterwards, because a program
    // blocked on a full pipe would never end.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (output.size() < kMaxOutput) output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    const int code = WaitFor(pid);
    if (exitCode) *exitCode = code;
    return true;
}

}  // namespace platform
