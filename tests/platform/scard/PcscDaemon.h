#pragma once
// A pcscd of the test's own, with only the virtual reader configured, started in the
// foreground and stopped again. pcscd serves one fixed socket (/run/pcscd), so a daemon
// already running there, or a machine where none may be started, makes the tests skip.
// A daemon a killed test program left behind is recognised by its configuration folder and
// stopped: otherwise every later run would skip.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace scard_test {

class PcscDaemon {
public:
    static constexpr const char* kDaemon = "/usr/sbin/pcscd";
    static constexpr const char* kDriver = "/usr/lib/pcsc/drivers/serial/libifdvpcd.so";
    static constexpr const char* kSocket = "/run/pcscd/pcscd.comm";

    ~PcscDaemon() { Stop(); }

    // Empty when a daemon can be started here; else why not. (A daemon already serving the
    // socket is found by Start, under the lock: it may be another test program's.)
    static std::string CannotRun() {
        if (::access(kDaemon, X_OK) != 0) return "pcscd is not installed";
        if (::access(kDriver, R_OK) != 0) return "the virtual reader driver (vsmartcard-vpcd) is not installed";
        if (::geteuid() != 0) return "pcscd needs root to serve /run/pcscd";
        return {};
    }

    // Serialises the test programs that ctest runs side by side, then starts the daemon with a
    // virtual reader on a free port of this machine. False when the daemon does not stay up.
    bool Start() {
        m_lock = ::open("/tmp/heron-pcscd-test.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (m_lock >= 0) ::flock(m_lock, LOCK_EX);
        // Under the lock no other test's daemon can be running: one of ours is an orphan.
        if (SocketAnswers() && m_lock >= 0) StopOrphans();
        if (SocketAnswers()) return Fail("another pcscd is serving /run/pcscd");
        std::filesystem::remove(kSocket);  // a stale one from a daemon that died
        m_port = FreePort();
        char dir[] = "/tmp/heron-pcscd-XXXXXX";
        if (!::mkdtemp(dir)) return Fail("no temporary folder");
        m_dir = dir;
        {
            std::ofstream conf(m_dir + "/vpcd");
            char port[16];
            std::snprintf(port, sizeof port, "0x%X", m_port);
            conf << "FRIENDLYNAME \"Heron Virtual Reader\"\nDEVICENAME /dev/null:" << port << "\nLIBPATH " << kDriver
                 << "\nCHANNELID " << port << "\n";
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = m_dir + "/pcscd.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string confDir = m_dir;
        const char* argv[] = {kDaemon, "--foreground", "--config", confDir.c_str(), nullptr};
        const int spawned = posix_spawn(&m_pid, kDaemon, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return Fail("pcscd could not be started");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return Fail("pcscd stopped at once: " + Log());
            }
            if (SocketAnswers()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Fail("pcscd did not open its socket: " + Log());
    }

    void Stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int status = 0;
            while (::waitpid(m_pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(m_pid, SIGKILL);
                    ::waitpid(m_pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_pid = -1;
        }
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
        m_dir.clear();
        if (m_lock >= 0) ::close(m_lock);  // and with it the lock
        m_lock = -1;
    }

    unsigned short Port() const { return m_port; }
    const std::string& Failure() const { return m_failure; }
    std::string Log() const {
        std::ifstream in(m_dir + "/pcscd.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool Fail(const std::string& why) {
        m_failure = why;
        return false;
    }

    static void StopOrphans() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            std::vector<std::string> args;
            for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
            if (args.size() != 4 || args[0] != kDaemon || args[2] != "--config" ||
                args[3].rfind("/tmp/heron-pcscd-", 0) != 0)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            const std::string dir = args[3];
            ::kill(pid, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
            std::filesystem::remove_all(dir, error);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (SocketAnswers() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    static bool SocketAnswers() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", kSocket);
        const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return answers;
    }

    static unsigned short FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    pid_t m_pid = -1;
    int m_lock = -1;
    unsigned short m_port = 0;
    std::string m_dir;
    std::string m_failure;
};

}  // namespace scard_test
