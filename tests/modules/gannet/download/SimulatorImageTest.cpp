// A download image of the simulator's Gannet memory, its head filled from what the device's
// "@Y", "@T", "@w", "@x" and "@J" answers describe, parses to the sessions, stacks, patient
// block and settings ring the simulated device holds.

#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "tests/modules/kit/tern/SimulatorImage.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

using devsim::gannet::GannetDevice;
using L = devsim::gannet::Layout;
using gannet::CTernAutoData;
using gannet::CTernAutoSession;

// Takes a memory image from the simulated device, parses it as a finished download and compares
// the result with what the simulator is known to hold. The data object needs its model, the
// session count and the raw bytes before SortSessionFromDLD can run, and a result of 0 is required
// before anything is read from it. The checks then go from the sessions to the patient data, the
// stacks, the flow buffers and the settings.
TEST(SimulatorImage, ParsesToTheSessionsTheSimulatorHolds) {
    heron::RegisterStringTable();
    devsim::DeviceSimulator sim;
    const std::shared_ptr<GannetDevice> device = devsim::gannet::Install(sim, ')');
    CByteArray image;
    int sessions = 0;
    // Image and session count are taken in one callback, so both describe the same state of the
    // device.
    sim.Update([&](devsim::DeviceState&) {
        image = tern_test::SimulatorImage(*device);
        sessions = device->sessionCount;
    });
    ASSERT_EQ(sessions, 3);

    CTernAutoData data;
    data.SetDeviceType(SOMNIVALE_CEDAR);
    data.SetTotalSessionsCount(static_cast<unsigned>(sessions));
    data.SetRawData(image);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);

    struct Night {
        CMyOleDateTime start;
        unsigned minutes;
        BYTE pressure;
    };
    // Oldest night first, which is also the order expected from the parser. Pressures are in
    // tenths: 80 is 8 cmH2O.
    const Night nights[] = {{CMyOleDateTime(2024, 3, 14, 22, 45, 0), 30, 80},
                            {CMyOleDateTime(2024, 3, 15, 23, 5, 0), 45, 90},
                            {CMyOleDateTime(2024, 3, 16, 22, 30, 0), 20, 100}};
    ASSERT_EQ(data.GetSessionCount(), 3);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
    for (int i = 0; i < 3; ++i) {
        auto* s = dynamic_cast<CTernAutoSession*>(data.GetSession(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetDateTime(), nights[i].start) << i;
        EXPECT_EQ(s->Get1mnBlocNumber(), nights[i].minutes) << i;
        EXPECT_EQ(s->GetPressionmoyenneSeance(), nights[i].pressure) << i;
        // Session numbers start at 1 while the index starts at 0.
        EXPECT_EQ(s->GetNumber(), static_cast<unsigned>(i + 1)) << i;
    }
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000001"));
    EXPECT_EQ(data.CurrentSettings().GetPatientReference(), CString(u"PAT00042"));
    EXPECT_EQ(data.GetInfosStackCount(), 3);
    EXPECT_EQ(data.GetErrorsStackCount(), 2);
    EXPECT_EQ(data.GetHHErrorsStackCount(), 1);
    CByteArray info;
    data.GetInfosPat(info);
    // The size is asserted first because info[7] is read next.
    ASSERT_EQ(info.GetSize(), static_cast<INT_PTR>(L::kPatientInfoSize));
    EXPECT_EQ(info[7], 7);
    EXPECT_EQ(data.GetFlowHRData().GetBufferCount(), 1);
    EXPECT_GT(data.GetSettingsCount(), 0);
}

}  // namespace
