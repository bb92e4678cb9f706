// A session's archive leaves its trace in the diagnostic log at debug level: a binary of its own,
// since the log reads its level once, at the first line of the process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modules/osprey/data/COspreySession.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

TEST(SessionTrace, StoringASessionWritesItsDebugLine) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("heron-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv(platform::kDataFolderVariable, dir.c_str(), 1);
    ::setenv(platform::kLogVariable, "debug", 1);
    ASSERT_TRUE(platform::LogEnabled(platform::LogLevel::Debug));

    osprey::COspreySession s;
    plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    std::ifstream in(dir / platform::kLogFileName);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find(" COspreySession::Serialize"), std::string::npos) << log.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
