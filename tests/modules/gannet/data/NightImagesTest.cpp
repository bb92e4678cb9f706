// The tests' night builder against the device's own rules: a night it writes carries the
// checksum the device computes (the fixture written out by hand checks the same way), parses back
// as chosen, and a card of such nights parses night for night, in any order they lie on it.

#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "tests/modules/gannet/data/NightImages.h"

namespace {

using namespace gannet_test;

TEST(NightImages, ABuiltNightParsesAsChosenWithTheDevicesChecksum) {
    NightPlan n;
    n.day = 17;
    n.hour = 23;
    n.minute = 40;
    n.minutes = 125;
    n.usageMinutes = 110;
    n.pressure = 104;
    n.obstructive = 4;
    n.settingsChange = true;
    std::unique_ptr<gannet::CTernAutoSession> session(NewNightSession(n, 9));
    EXPECT_EQ(session->GetState(), 1);
    EXPECT_EQ(session->GetDateTime(), CMyOleDateTime(2024, 3, 17, 23, 40, 0));
    EXPECT_NEAR(session->GetGlobalDuration().GetTotalMinutes(), 125, 0.01);
    EXPECT_NEAR(session->GetUsingDuration().GetTotalMinutes(), 110, 0.01);
    EXPECT_EQ(session->GetDatesChangeSettingsCount(), 1);
    EXPECT_EQ(session->GetPressurePerHourArray()[0], 10);

    // The checksum rule, on the night written out by hand.
    const Bytes records(kRecords3);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 74; i += 2) sum += static_cast<unsigned>(kHeaderV0[i] << 8 | kHeaderV0[i + 1]);
    for (BYTE r : records) sum += r;
    EXPECT_EQ(static_cast<BYTE>(sum), kHeaderV0[75]);
}

TEST(NightImages, ACardOfBuiltNightsParsesNightForNight) {
    heron::RegisterStringTable();
    std::vector<NightPlan> nights;
    for (int day : {3, 1, 2}) {
        NightPlan n;
        n.day = day;
        n.records = 10;
        nights.push_back(n);
    }
    const Bytes card = NightsCard(nights, 0x28);
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    gannet::CTernAutoData data;
    data.SetRawData(image);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    ASSERT_EQ(data.GetSessionCount(), 3);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_BIRCH);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.GetSession(i)->GetDateTime(), CMyOleDateTime(2024, 3, 1 + i, 22, 30, 0));
}

}  // namespace
