#pragma once
// What the Morvane modules' nights tests stand on: the program's settings file in a folder of the
// test's own, its compliance criteria written as a test says, and the nights of March 2026 by
// their day; and the grouping of sessions into nights every module's nights keep alike (a typed
// contract over the module's `M`: its nights `Groups`, its session plan `Plan` with day, hour,
// minute and minutes, and `NewData(plans)`).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

template <class M>
class NightGroupingContract : public NightsFixture {};

TYPED_TEST_SUITE_P(NightGroupingContract);

TYPED_TEST_P(NightGroupingContract, SessionsGroupIntoNightsAtNoon) {
    struct Start {
        int day, hour, minute, minutes;
    };
    struct Case {
        std::string name;
        std::vector<Start> sessions;
        std::vector<std::pair<int, int>> nights;  // night day, its session count
    };
    const std::vector<Case> cases = {
        {"the evening and the next morning are one night", {{2, 21, 0, 240}, {3, 3, 0, 180}}, {{2, 2}}},
        {"11:59 belongs to the night before, 12:00 starts a new one",
         {{3, 11, 59, 30}, {3, 12, 0, 30}},
         {{2, 1}, {3, 1}}},
        {"sessions out of order give one night each",
         {{5, 22, 0, 60}, {2, 22, 0, 60}, {6, 1, 0, 60}, {2, 23, 0, 60}},
         {{2, 2}, {5, 2}}},
        {"a night between two without sessions is no night", {{2, 22, 0, 60}, {4, 22, 0, 60}}, {{2, 1}, {4, 1}}},
        {"no sessions, no nights", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<typename TypeParam::Plan> plans;
        for (const Start& s : c.sessions) {
            typename TypeParam::Plan p;
            p.day = s.day;
            p.hour = s.hour;
            p.minute = s.minute;
            p.minutes = s.minutes;
            plans.push_back(p);
        }
        auto data = TypeParam::NewData(plans);
        typename TypeParam::Groups nights;
        nights.Sort24HSessions(data.get());
        ASSERT_EQ(nights.Count(), static_cast<int>(c.nights.size()));
        for (int i = 0; i < nights.Count(); ++i) {
            // The night is dated at its window's start, noon of the night's day.
            EXPECT_EQ(nights.Night(i)->GetDateTime(), MarchDay(c.nights[i].first) + CMyOleDateTimeSpan(0, 12, 0, 0));
            EXPECT_EQ(nights.Night(i)->GetSessionCount(), c.nights[i].second);
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(NightGroupingContract, SessionsGroupIntoNightsAtNoon);

}  // namespace analysis_test
