// A download image of the simulator's Petrel memory parses to the nights, stacks, patient area
// and settings stack the simulated device holds.

#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "tests/modules/kit/tern/SimulatorImage.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

using devsim::petrel::PetrelDevice;
using petrel::CTernBilData;
using petrel::CTernBilSession;

// Takes the image straight from the device object, so no link or protocol command is involved: the
// simulator's state is copied out, handed to a fresh data object, sorted into sessions and
// compared with literal values.
TEST(PetrelSimulatorImage, ParsesToTheNightsTheSimulatorHolds) {
    heron::RegisterStringTable();
    devsim::DeviceSimulator sim;
    // '+' is character code 43, the link identifier of the MapleST, so it has to agree with the
    // device type given to the data object below.
    const std::shared_ptr<PetrelDevice> device = devsim::petrel::Install(sim, '+');
    CByteArray image;
    int sessions = 0;
    // The names must be set before the image is built, or the patient area would not carry them.
    // Image and session count are taken in one update so that both describe the same device state.
    sim.Update([&](devsim::DeviceState&) {
        device->SetPatientNames(u"Ekdahl", u"Sigrun");
        image = tern_test::SimulatorImage(*device);
        sessions = device->sessionCount;
    });
    ASSERT_EQ(sessions, 3);

    CTernBilData data;
    data.SetDeviceType(SOMNIVALE_MAPLEST);
    // The type, the expected session count and the raw bytes are all handed over before the sort,
    // which takes no arguments and works from what the object holds.
    data.SetTotalSessionsCount(static_cast<unsigned>(sessions));
    data.SetRawData(image);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);

    // Rows are in the order GetSession returns the nights, oldest first. The last one differs on
    // purpose in mode as well as pressure: not bilevel, with an IPAP of 90.
    const struct {
        CMyOleDateTime start;
        unsigned minutes;
        bool bilevel;
        int ipap;
    } nights[] = {{CMyOleDateTime(2024, 4, 14, 22, 40, 0), 30, true, 150},
                  {CMyOleDateTime(2024, 4, 15, 23, 10, 0), 45, true, 160},
                  {CMyOleDateTime(2024, 4, 16, 22, 20, 0), 20, false, 90}};
    // Stops here on a wrong count, since the loop below indexes three sessions.
    ASSERT_EQ(data.GetSessionCount(), 3);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
    for (int i = 0; i < 3; ++i) {
        auto* s = dynamic_cast<CTernBilSession*>(data.GetSession(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetDateTime(), nights[i].start) << i;
        EXPECT_EQ(s->Get1mnBlocNumber(), nights[i].minutes) << i;
        EXPECT_EQ(s->GetSessionSettings().IsBilevelEnabled(), nights[i].bilevel) << i;
        EXPECT_EQ(s->GetSessionSettings().GetIPAPSetting(), nights[i].ipap) << i;
    }
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000001"));
    EXPECT_EQ(data.CurrentSettings().GetPatientReference(), CString(u"PAT00048"));
    EXPECT_EQ(data.GetInfosStackCount(), 3);
    EXPECT_EQ(data.GetErrorsStackCount(), 2);
    EXPECT_EQ(data.GetHHErrorsStackCount(), 1);
    CByteArray info;
    data.GetInfosPat(info);
    // Guards the index below; the 'E' is the first letter of "Ekdahl", set before the image was
    // taken.
    ASSERT_GE(info.GetSize(), 4);
    EXPECT_EQ(info[1], 'E');  // the last name: a character in two words, high byte first
    EXPECT_GT(data.GetSettingsCount(), 0);
}

}  // namespace
