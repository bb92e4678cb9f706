// The bilevel global information report: the device named by its model with its software
// version, the counts of the card's month, the patient block the card keeps and the patient's
// notes, and the report without data; on the rules every Tern view shares.

#include <gtest/gtest.h>

#include <QImage>

#include "common/records/CQLDataPatient.h"
#include "modules/petrel/analysis/CTernBilGlobalInfoReport.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace {

using petrel::CTernBilData;
using petrel::CTernBilGlobalInfoReport;

// Feeds an in-memory card image through the real card reader and session sort, then reads the
// report window back as plain titles and caption/text pairs. GiveMonth hands the finished document
// to the frame and only then sends its raw pointer to the view. Show switches the view to the
// report by command, and Titles and Text look at whatever the window holds after that. A test that
// wants data therefore calls GiveMonth before Show.
class GlobalInfoReport : public petrel_analysis_test::ViewTest {
protected:
    GlobalInfoReport() : ViewTest(1100, 800) {}
    // The model byte goes into the card image, so the device name the report shows has to survive
    // the download rather than being set on the data directly.
    void GiveMonth(BYTE model) {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed\r\n\r\nHumidifier at 3";
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(petrel_test::AMonthOfNights(), model));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        CEvent cancel(FALSE, FALSE);
        ASSERT_EQ(card.DownloadData(*data, cancel), 0);
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    CTernBilGlobalInfoReport& Report() {
        return dynamic_cast<CTernBilGlobalInfoReport&>(*View().GetReport(petrel::AR_GLOBAL_INFO));
    }
    void Show() {
        View().SendMessage(WM_COMMAND, petrel::CTernBilAnalysis::kCmdGlobalInfo, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_GLOBAL_INFO);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Report().GetReportWnd().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : analysis_test::GroupRows(Report().GetReportWnd(), title))
            if (c == caption) return t;
        return "<none>";
    }

    CQLDataPatient patient;
};

TEST_F(GlobalInfoReport, TheDeviceItsMonthItsPatientBlockAndTheNotes) {
    struct Case {
        BYTE model;
        const char* device;
    } cases[] = {{0x2B, "Somnivale™ MapleST (VER: B012345)"}, {0x2A, "Somnivale™ Maple (VER: B012345)"}};
    for (const Case& c : cases) {
        // Both models run in one test, so the fixture is rebuilt by hand for each. The framework
        // has already called SetUp once and will call TearDown once at the end, so this order
        // keeps the pairs balanced.
        TearDown();
        SetUp();
        GiveMonth(c.model);
        Show();
        EXPECT_EQ(Report().GetDlgCtrlID(), 986);
        EXPECT_EQ(Report().GetReportWnd().GetDlgCtrlID(), 984);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"Device", "Device information", "Notes"})) << c.device;
        EXPECT_EQ(Text("Device", "Device"), c.device);
        EXPECT_EQ(Text("Device", "Serial number"), "SN2490000123");
        EXPECT_EQ(Text("Device", "Downloaded sessions"), "30");
        // The notes given are two lines with a blank one between them. They come back as three
        // rows: the first keeps a single newline, the second is the last line of text, and the
        // third is empty.
        const auto notes = analysis_test::GroupRows(Report().GetReportWnd(), "Notes");
        ASSERT_EQ(notes.size(), 3u) << c.device;
        EXPECT_EQ(notes[0].second, "Mask changed\n");
        EXPECT_EQ(notes[1].second, "Humidifier at 3");
        EXPECT_EQ(notes[2].second, "");
    }
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-global-info-report.png"));
}

// GiveMonth is not called here, so the command reaches a view to which this test has sent no data.
// The one title must stand alone, with none of the device or notes groups beside it.
TEST_F(GlobalInfoReport, WithoutDataItSaysSo) {
    Show();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

}  // namespace
