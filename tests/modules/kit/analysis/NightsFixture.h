#pragma once
// What the Morvane modules' nights tests stand on: the program's settings file in a folder of the
// test's own, its compliance criteria written as a test says, and the nights of March 2026 by
// their day.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/core/Profile.h"

namespace analysis_test {

inline CMyOleDateTime MarchDay(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

class NightsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() / ("heron-nights-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_before = GetProfileFile();
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
    }
    void TearDown() override {
        SetProfileFile(m_before);
        std::filesystem::remove_all(m_dir);
    }
    // The settings file's [Compliance] section, written whole.
    void Criteria(const std::string& text) {
        std::ofstream(m_dir / "cfmain.ini", std::ios::binary) << "[Compliance]\r\n" << text;
    }
    static CArray<CMyOleDateTime> Dates(const std::vector<int>& days) {
        CArray<CMyOleDateTime> out;
        for (int d : days) out.Add(MarchDay(d));
        return out;
    }

    std::filesystem::path m_dir;
    CString m_before;
};

}  // namespace analysis_test
