/*
 * Starts real programs through platform::RunProgram and checks what they receive and what comes
 * back. A failure to start shows as false with errno set, while a program that ran gives true and
 * an exit code. The programs are mostly short shell scripts that write into a temporary folder,
 * where the tests read the results. Each test gets a fresh folder, removed after it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Process.h"

namespace fs = std::filesystem;

namespace {

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/heron-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_folder;
};

TEST_F(Programs, TellFailureToStartApartFromTheirExitStatus) {
    // A file without execute permission, and a script without "#!" that only a shell would run.
    const std::string plain = m_folder + "/plain.txt";
    const std::string script = m_folder + "/script";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything tries to run the file.
    std::ofstream(plain) << "exit 0\n";
    std::ofstream(script) << "exit 0\n";
    ASSERT_EQ(chmod(plain.c_str(), 0644), 0);
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> argv;
        bool started;
        int exitCode;  // when started; else the errno
    };
    // A program ended by a signal reports 128 plus the signal number, so SIGTERM (15) gives 143.
    const Case cases[] = {
        {{"/bin/true"}, true, 0},
        {{"/bin/false"}, true, 1},
        {{"true"}, true, 0},  // found along PATH
        {{"/bin/sh", "-c", "exit 7"}, true, 7},
        {{"/bin/sh", "-c", "kill -TERM $$"}, true, 128 + 15},
        {{"/no/such/program"}, false, ENOENT},
        {{"no-such-program-of-heron"}, false, ENOENT},
        {{plain}, false, EACCES},
        {{script}, false, ENOEXEC},
        {{}, false, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? std::string("(none)") : c.argv.front());
        // A value no case expects: if it is still there after a failed start, RunProgram left the
        // output alone.
        int code = -99;
        errno = 0;
        EXPECT_EQ(platform::RunProgram(c.argv, true, &code), c.started);
        if (c.started) {
            EXPECT_EQ(code, c.exitCode);
        } else {
            EXPECT_EQ(errno, c.exitCode);
            EXPECT_EQ(code, -99);
        }
    }
}

TEST_F(Programs, ArgumentsArriveUnchanged) {
    const std::string out = m_folder + "/out file.txt";
    const std::string tricky = "a b;$(x) `y` 'q' \"d\" | > *";
    int code = -1;
    // With sh -c, the argument after the script becomes $0. The "_" fills that place, so tricky
    // arrives as $1 and the output path as $2.
    ASSERT_TRUE(platform::RunProgram({"/bin/sh", "-c", "printf %s \"$1\" > \"$2\"", "_", tricky, out}, true, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(out), tricky);
}

TEST_F(Programs, SeeNoInputAndNoneOfOurFiles) {
    const std::string out = m_folder + "/seen.txt";
    const int leaked = open((m_folder + "/ours").c_str(), O_WRONLY | O_CREAT, 0600);  // no close-on-exec
    // Descriptors 0 to 2 are the standard streams, which the program has in any case, so only a
    // number from 3 up can show a leak.
    ASSERT_GE(leaked, 3);
    // cat copies the program's input to the file, which stays empty only if the input ends at
    // once. Exit code 3 means the descriptor opened above exists in the program too.
    const std::string script = "cat > \"$1\"; [ -e /proc/self/fd/" + std::to_string(leaked) + " ] && exit 3; exit 0";
    int code = -1;
    ASSERT_TRUE(platform::RunProgram({"/bin/sh", "-c", script, "_", out}, true, &code));
    close(leaked);
    EXPECT_EQ(code, 0) << "the program saw our descriptor";
    EXPECT_EQ(Read(out), "");
}

TEST_F(Programs, RunOnWithoutWaiting) {
    const std::string out = m_folder + "/later.txt";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::RunProgram({"/bin/sh", "-c", "sleep 0.2; echo done > \"$1\"", "_", out}, false));
    // The script sleeps for 200 ms, so returning sooner proves that the call did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    const auto deadline = start + std::chrono::seconds(10);
    // Polls for the complete line, because the file exists, still empty, before echo has written
    // to it. The deadline keeps a script that never writes from hanging the test.
    while (Read(out) != "done\n" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read(out), "done\n");
}

}  // namespace
