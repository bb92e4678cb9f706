// The simulated Maple's and MapleST's memory taken as a download image (the Morvane head from
// what the simulator's "@Y", "@T" and "@w" describe, then every unit from 0x100000): the data
// object's parse finds the nights the simulator recorded, also when a record crosses the ring's
// end, so that a simulated download and a test's built image read alike.

#include <gtest/gtest.h>

#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/morvane/data/DownloadImageHead.h"
#include "tests/modules/bilevel/data/DeviceImages.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

namespace {

using devsim::bilevel::BilevelDevice;
using devsim::bilevel::Layout;

CByteArray ImageOf(const BilevelDevice& d) {
    modkit::morvane::DownloadImageHead head;
    head.copyStart = Layout::kBase;
    head.copyUnits = d.layout.words;
    head.sessionArea = d.ringStart;
    head.fourth = d.ringSize;
    head.lastSession = d.newestSession;
    head.sessionEnd = d.writePosition;
    head.headerFields = Layout::kHeaderFields;
    head.SetPatientInfo(static_cast<WORD>(d.patientInfoSize), d.patientInfoAddress);
    CByteArray image;
    modkit::morvane::WriteDownloadImageHead(head, image);
    for (unsigned a = Layout::kBase; a < Layout::kBase + d.layout.words; ++a) {
        image.Add(static_cast<BYTE>(d.memory[a] >> 8));
        image.Add(static_cast<BYTE>(d.memory[a]));
    }
    return image;
}

struct Night {
    int day, hour, minute, minutes, ipap, epap;
};

TEST(BilevelSimulatorImage, TheParseFindsTheNightsTheSimulatorRecorded) {
    const Night nights[] = {{10, 22, 40, 395, 150, 50}, {11, 23, 5, 402, 155, 55}, {12, 22, 15, 318, 90, 0}};
    const struct {
        const char* name;
        unsigned words;
        bool acrossTheEnd;  // the second night's header runs over the ring's end
    } cases[] = {
        {"Maple", Layout::kMapleWords, false},
        {"MapleST", Layout::kMapleSTWords, false},
        {"across the end", Layout::kMapleWords, true},
    };
    const unsigned firstRecord = Layout::kRecordHead + Layout::kMinuteUnits * 395;
    for (const auto& c : cases) {
        BilevelDevice d(c.words);
        d.EmptyRing(c.acrossTheEnd ? d.ringSize - firstRecord - 20 : 0);
        d.SetPatientNames(u"Lindqvist", u"Ola");
        for (const Night& n : nights)
            ASSERT_TRUE(d.AddSession(n.day, 4, 24, n.hour, n.minute, n.minutes, n.ipap, n.epap));
        d.SetCurrentSession(7);

        bilevel::CBilevelData data;
        data.SetDeviceType(MORVANE_MAPLE);
        // The sessions are numbered down from the device's count.
        data.SetTotalSessionsCount(3);
        CByteArray image = ImageOf(d);
        data.SetRawData(image);
        ASSERT_EQ(data.SortSessionFromDLD(), 0) << c.name;
        ASSERT_EQ(data.GetSessionCount(), 3) << c.name;
        for (int i = 0; i < 3; ++i) {
            const bilevel::CBilevelSession* s = data.GetBilevelSession(i);
            ASSERT_NE(s, nullptr);
            const Night& n = nights[i];
            const devsim::bilevel::SessionHeader h =
                d.NightHeader(n.day, 4, 24, n.hour, n.minute, n.minutes, n.ipap, n.epap);
            EXPECT_EQ(s->GetDate(), h.day) << c.name << i;
            EXPECT_EQ(s->GetHeureDebut(), h.hour) << c.name << i;
            EXPECT_EQ(s->Get1mnBlocNumber(), static_cast<UINT>(n.minutes)) << c.name << i;
            EXPECT_EQ(s->GetIPAPSetting(), h.ipap) << c.name << i;
            EXPECT_EQ(s->GetEPAPSetting(), h.epap) << c.name << i;
        }
        CByteArray patient;
        data.GetInfosPat(patient);
        ASSERT_GE(patient.GetSize(), 2);
        EXPECT_EQ(patient[0], 0);
        EXPECT_EQ(patient[1], 'L') << c.name;
    }
}

}  // namespace
