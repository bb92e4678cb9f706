// The built program, started as a user would in a data folder of its own, and closed as the
// session would close it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/heron/HeronTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Program, StartsInItsDataFolderWritesItsSettingsAndClosesOnTheCloseMessage) {
    heron_test::DataFolder data;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = data.Path();
    pid_t pid = 0;
    char program[] = HERON_PROGRAM;
    char* argv[] = {program, nullptr};
    ASSERT_EQ(::posix_spawn(&pid, program, nullptr, nullptr, argv, environ), 0);
    // Start-up is done when the frame has read its settings: the compliance keys are written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadAll(folder / "cfmain.ini").find("WithoutApneaCNT") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_TRUE(fs::is_directory(folder / "Patient"));
    EXPECT_TRUE(fs::is_directory(folder / "Patient" / "PRT"));
    const std::string settings = ReadAll(folder / "cfmain.ini");
    for (const char* line :
         {"file path=", "Lang=0", "TimePercent=90", "HoursNumber=3", "ActionTypeVisuRampe=0", "ToutEvenement=0",
          "WithoutHypopneaCNT=0", "WithoutApneaCNT=0", "[Display]", "ShowCmd=5", "Width=", "Height=", "XPos=", "YPos="})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " missing from\n" << settings;
    // Defaults that were only read are not written.
    for (const char* key : {"Units=", "PresUnits=", "PrintOption=", "[Provider]", "[CopyUtility]"})
        EXPECT_EQ(settings.find(key), std::string::npos) << key;
    EXPECT_NE(ReadAll(folder / "Wren.ini").find("Port type=2"), std::string::npos);
}

}  // namespace
