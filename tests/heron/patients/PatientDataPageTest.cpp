// The patient data page in the real main window on a patient root of its own, with real
// auto-CPAP data files: the history (a damaged file left out), the analysis period joined from
// the newest device's downloads, an empty window refused, a download opened, and a patient
// without filterable data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/base/CEncodedFile.h"
#include "heron/document/DataFactory.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientPageIds.h"
#include "tests/heron/patients/PatientDataFiles.h"
#include "tests/heron/patients/PatientTestSupport.h"

namespace {

using patient_test::CardOf;
using patient_test::Person;
using patient_test::StoreCard;

const Person kPatient{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4, 2470, "SN2470000123"};

class PatientData : public patient_test::PatientPages {
protected:
    // The auto-CPAP class again for its codes, over the small test class the fixture puts there.
    PatientData() { heron::RegisterDataClass(heron::MakeDataClass<gannet::CTernAutoData>(2460, 2470, true)); }
    std::string Folder() const { return Root() + kPatient.puid + "/"; }
    // Four weekly cards of one device, then a newer card of another device.
    void WriteDownloads() {
        Write(kPatient);
        Start();
        for (int week = 0; week < 4; ++week) {
            const CMyOleDateTime read(2021, 3, 1 + 7 * week, 9, 0, 0);
            ASSERT_EQ(StoreCard(Doc(), Folder(), "dl_" + std::to_string(week) + ".pat2", CardOf(read, 7), kPuid()), 0);
        }
        std::ofstream(Folder() + "damaged.pat2") << "not a data file";
    }
    static CString kPuid() { return CString::FromUtf8(kPatient.puid); }
    PatientDataPage& Page() { return View().DataPage(); }
    void Open() {
        CPUIDFinder finder(RootText());
        finder.Load();
        CPUIDIdentity identity;
        ASSERT_EQ(finder.FindByPUID(identity, kPuid()), 0);
        View().SelectPatient(identity);
        ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageData, 0), 0);
    }
    std::vector<std::string> Row(UINT n) {
        CSmartList2Row row;
        Page().List().GetRow(n, row);
        std::vector<std::string> cells;
        for (UINT c = 0; c < row.GetCellCount(); ++c) {
            CSmartList2Cell cell;
            CString text;
            row.GetCell(c, cell);
            cell.GetCellStr(text);
            cells.push_back(text.ToUtf8());
        }
        return cells;
    }
};

using PatientDataAtSizes = heron_test::AtWindowSizes<PatientData>;

TEST_P(PatientDataAtSizes, HistoryListsEachStoredDownloadAndLeavesADamagedFileOut) {
    WriteDownloads();
    Open();
    UINT rows = 0;
    Page().List().GetRowNumber(rows);
    EXPECT_EQ(rows, 4u);
    // Newest first: the card read on 22/03/2021, its nights the week before.
    const std::vector<std::string> newest = Row(0);
    ASSERT_EQ(newest.size(), 8u);
    EXPECT_NE(newest[0].find("03/22/2021"), std::string::npos) << newest[0];
    EXPECT_EQ(newest[2], T(2094).ToUtf8());
    EXPECT_EQ(newest[3], "03/15/2021");
    EXPECT_EQ(newest[4], "03/21/2021");
    EXPECT_EQ(newest[5], "7");
    EXPECT_TRUE(Page().IsPeriodOffered());
    EXPECT_NE(Page().GetAvailableText().ToUtf8().find("02/22/2021 - 03/21/2021"), std::string::npos)
        << Page().GetAvailableText().ToUtf8();
    EXPECT_EQ(frame->GetIdentityBand().IsWindowVisible(), TRUE);
    Grab("patients_history_period");
    ExpectWholeAtDefaultSize("data");
}

TEST_F(PatientData, PeriodJoinsTheNewestDevicesDownloadsInsideTheWindow) {
    WriteDownloads();
    // A newer card of another device of the same patient: the period is that device's alone.
    ASSERT_EQ(StoreCard(Doc(), Folder(), "other.pat2", CardOf(CMyOleDateTime(2021, 4, 10, 9, 0, 0), 3, '9'), kPuid()),
              0);
    Open();
    const struct {
        CMyOleDateTime from, to;
        int sessions;
    } cases[] = {
        {CMyOleDateTime(2021, 1, 1, 0, 0, 0), CMyOleDateTime(2021, 12, 31, 0, 0, 0), 3},
        {CMyOleDateTime(2021, 4, 8, 0, 0, 0), CMyOleDateTime(2021, 4, 9, 0, 0, 0), 2},
        {CMyOleDateTime(2021, 3, 1, 0, 0, 0), CMyOleDateTime(2021, 3, 20, 0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CPPCData> period = PatientDataPage::BuildPeriod(Doc(), c.from, c.to);
        ASSERT_NE(period, nullptr);
        EXPECT_EQ(period->GetSessionCount(), c.sessions) << c.from.FormatDate().ToUtf8();
        EXPECT_EQ(period->GetSerialNumber(), CString(u"SN2470000129"));
    }
}

TEST_F(PatientData, SeeDataHandsTheFrameTheWholePeriodAndRefusesAnEmptyWindow) {
    WriteDownloads();
    Open();
    // Typed dates that hold no night: the box, nothing analysed.
    Page().ManualButton().SendMessage(BM_CLICK);
    Page().FromEdit().SetWindowText(u"01/01/2020");
    Page().ToEdit().SetWindowText(u"01/31/2020");
    Answer(IDOK);
    EXPECT_FALSE(Page().SeeData());
    EXPECT_EQ(Doc().GetData(), nullptr);
    // Every night of the four cards, joined once each.
    Page().AutomaticButton().SendMessage(BM_CLICK);
    ASSERT_EQ(Page().Period().SelectPeriod('*', 0), Page().Period().GetCurSel());
    CHeronMainDoc& doc = Doc();
    Page().SeeDataButton().SendMessage(BM_CLICK);
    driver.Pump();
    // The frame has the data in its module's analysis view now.
    ASSERT_NE(doc.GetData(), nullptr);
    EXPECT_EQ(doc.GetData()->GetSessionCount(), 28);
    EXPECT_FALSE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
}

TEST_F(PatientData, ABadManualPeriodSaysWhichDateIsWrongAndHow) {
    WriteDownloads();
    Open();
    Page().ManualButton().SendMessage(BM_CLICK);
    const struct {
        const char16_t *from, *to;
        const char* told;
    } cases[] = {
        {u"04/09/2021", u"04/08/2021", "is after the last date"},
        {u"", u"04/08/2021", "The first date \"\" is not a date: enter it as mm/dd/yyyy"},
        {u"04/08/2021", u"April", "The last date \"April\" is not a date: enter it as mm/dd/yyyy"},
    };
    for (const auto& c : cases) {
        driver.ClearBoxes();
        Page().FromEdit().SetWindowText(c.from);
        Page().ToEdit().SetWindowText(c.to);
        EXPECT_FALSE(Page().SeeData()) << c.told;
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.told;
        EXPECT_NE(driver.Boxes()[0].text.ToUtf8().find(c.told), std::string::npos) << driver.Boxes()[0].text.ToUtf8();
        EXPECT_EQ(Doc().GetData(), nullptr);
    }
}

TEST_F(PatientData, DoubleClickOpensThatDownload) {
    WriteDownloads();
    Open();
    CSmartList2Row row;
    Page().List().GetRow(1, row);
    Page().List().SetSelectedRow(row.RowID());
    View().SendMessage(UM_LIST_DBLCLK, heron::patients::kListHistory, 0);
    CHeronMainDoc& doc = Doc();
    EXPECT_EQ(doc.GetDataFileName(), row.RowID());
    driver.Pump();
    ASSERT_NE(doc.GetData(), nullptr);
    EXPECT_EQ(doc.GetData()->GetSessionCount(), 7);
}

TEST_F(PatientData, WithoutDataOnlyTheHistoryIsOfferedAndWithoutPatientThePageIsRefused) {
    Write(kPatient);
    Start();
    Answer(IDOK);
    EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageData, 0), -1);
    EXPECT_EQ(View().GetCurrentPage(), 0);
    Open();
    EXPECT_FALSE(Page().IsPeriodOffered());
    EXPECT_FALSE(Page().SeeDataButton().IsWindowEnabled());
    UINT rows = 1;
    Page().List().GetRowNumber(rows);
    EXPECT_EQ(rows, 0u);
}

HERON_AT_WINDOW_SIZES(PatientDataAtSizes);

}  // namespace
