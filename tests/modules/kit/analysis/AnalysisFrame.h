#pragma once
// A main frame for the analysis views' tests that answers as the program's frame does and records
// every message it hears: it fills the view's empty data object from a data file and hands it
// back, adopts the data a card read posts and hands it back once "stored" (or, told to refuse it,
// asks for the card page again), presses the analysis button the view names, and answers the
// compliance-criteria question as the test says. It also stands as the main window. Typed on the
// module's view; the view may also come from a plug-in's run-time class.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/records/RecordFiles.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "heron/data/DataFileFormat.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace analysis_test {

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

template <class AnalysisView>
class AnalysisFrameOf : public CFrameWnd {
public:
    AnalysisFrameOf() {
        for (UINT m : {UM_SET_DEVICE_TASKS, UM_LOAD_PATIENT_FILE, UM_SCARD_ERROR, UM_SET_ANALYSIS_DATA,
                       UM_COMPLIANCE_CRITERIA, UM_TASK_MEMORY_CARD})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                return Answer(m, w, l);
            });
    }
    ~AnalysisFrameOf() override { AfxSetMainWnd(nullptr); }

    // The view made from a run-time class, as the program's frame makes its views.
    bool Make(const CRuntimeClass* viewClass = AnalysisView::GetThisClass(), int width = 1000, int height = 700) {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        if (!Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height), nullptr, nullptr, 0, &context))
            return false;
        AfxSetMainWnd(this);
        InitialUpdateFrame(nullptr, TRUE);
        RecalcLayout();
        return GetActiveView() != nullptr;
    }
    AnalysisView* View() { return dynamic_cast<AnalysisView*>(GetActiveView()); }

    std::vector<Heard> Of(UINT message) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.message == message) out.push_back(h);
        return out;
    }

    // Writes `data` as the patient's data file that UM_LOAD_PATIENT_FILE reads.
    bool WriteDataFile(const std::string& path, CPPCData& data) {
        dataFile = CString::FromUtf8(path);
        CEncodedFile file;
        return records::WriteArchiveFile(dataFile, file, [&](CArchive& ar) {
            heron::data::StoreDataFileContent(ar, data.GetDeviceType(), u"P0001", data);
        });
    }

    std::vector<Heard> heard;
    CString dataFile;
    bool refuseStore = false;
    // As the program's frame does on a card error: the patient manager takes the view's place
    // while the view is still inside its own handler.
    bool replaceViewOnCardError = false;
    LRESULT criteriaAnswer = 0;
    CQLDataPatient* patient = nullptr;
    // What the document holds: the data the frame adopted.
    std::unique_ptr<CPPCData> document;

private:
    LRESULT Answer(UINT m, WPARAM w, LPARAM l) {
        CView* view = GetActiveView();
        switch (m) {
            case UM_SET_DEVICE_TASKS:
                // The task bar presses the named button, whose command comes back to the view.
                if (l > 0 && view) view->SendMessage(WM_COMMAND, static_cast<WPARAM>(l), 0);
                return 0;
            case UM_LOAD_PATIENT_FILE: {
                auto* data = reinterpret_cast<CPPCData*>(w);
                if (!data || !view || !LoadInto(*data)) return 0;
                view->SendMessage(UM_SET_ANALYSIS_DATA, w, reinterpret_cast<LPARAM>(patient));
                document.reset(data);
                return 0;
            }
            case UM_SET_ANALYSIS_DATA:
                document.reset(reinterpret_cast<CPPCData*>(w));
                if (refuseStore)
                    PostMessage(UM_TASK_MEMORY_CARD, 0, 0);
                else if (view)
                    view->PostMessage(UM_SET_ANALYSIS_DATA, w, reinterpret_cast<LPARAM>(patient));
                return 0;
            case UM_SCARD_ERROR:
                if (replaceViewOnCardError && view) {
                    SetActiveView(nullptr);
                    view->DestroyWindow();
                }
                return 0;
            case UM_COMPLIANCE_CRITERIA:
                return criteriaAnswer;
            default:
                return 0;
        }
    }

    bool LoadInto(CPPCData& data) {
        if (dataFile.IsEmpty()) return false;
        CEncodedFile file;
        if (!file.Open(dataFile, CFile::modeRead)) return false;
        int code = 0;
        CString puid;
        try {
            if (heron::data::ReadDataFileContent(file, nullptr, code, puid, &data) !=
                heron::data::DataFileKind::Current)
                return false;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
        // A data file keeps the device's image, parsed again as it is loaded.
        data.SortSessionFromDLD();
        return true;
    }
};

// The captions and texts of a report window's group; none when it has no such group.
using Rows = std::vector<std::pair<std::string, std::string>>;
inline Rows GroupRows(const CReportWnd& report, const char* title) {
    CReportWndGroup group;
    Rows rows;
    if (!report.GetGroup(CString::FromUtf8(title), group)) return rows;
    for (const CReportWndItem& item : group.GetItems())
        rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
    return rows;
}

// A report that records how the view drives it.
template <class ReportBase>
class ProbeReportOf : public ReportBase {
public:
    using ReportBase::ReportBase;
    void UpdateReport() override {
        ++updates;
        this->m_bStale = false;
    }
    void SelectDates(const CArray<CMyOleDateTime>& nights) override {
        ++selects;
        if (this->m_bStale) {
            ++rebuilds;
            this->m_bStale = false;
        }
        lastNights = static_cast<int>(nights.GetSize());
    }
    void ExportPDF(CPDFDocument&, double&, int, const CMyOleDateTime&, const CMyOleDateTime&, int) override {}
    // A plain panel, so that a picture shows where the report lies.
    bool DrawReport(CDC* dc) override {
        CRect r;
        this->GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        dc->Draw3dRect(&r, RGB(160, 160, 160), RGB(160, 160, 160));
        return true;
    }
    int updates = 0;
    int selects = 0;
    int rebuilds = 0;
    int lastNights = -1;
    int keys = 0;
    int wheels = 0;

protected:
    void OnKeyDown(UINT, UINT, UINT) override { ++keys; }
    BOOL OnMouseWheel(UINT, short, CPoint) override {
        ++wheels;
        return TRUE;
    }
};

// What every analysis test starts from: the program's settings file in a folder of the test's
// own, the frame showing the view made from its run-time class (at once, or when the test says),
// and the test driver. A test's fixture adds what it reads and writes.
template <class AnalysisView>
class ViewTestOf : public ::testing::Test {
protected:
    using AnalysisFrame = AnalysisFrameOf<AnalysisView>;
    explicit ViewTestOf(int width = 1000, int height = 700, bool makeAtOnce = true)
        : m_width(width), m_height(height), m_makeAtOnce(makeAtOnce) {}

public:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() / ("heron-analysis-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_profileBefore = GetProfileFile();
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        if (m_makeAtOnce) Make(m_width, m_height);
    }
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
        SetProfileFile(m_profileBefore);
        if (m_keepDocuments) shots::KeepDocuments(m_dir.string());
        std::filesystem::remove_all(m_dir);
    }
    void Make(int width, int height) {
        frame = new AnalysisFrame;
        ASSERT_TRUE(frame->Make(AnalysisView::GetThisClass(), width, height));
        driver.Pump();
    }
    void Make() { Make(m_width, m_height); }
    AnalysisView& View() { return *frame->View(); }
    // The nights from `first` to `last` (dates of a night) chosen on the compliance graph.
    void ChooseOnGraph(const CMyOleDateTime& first, const CMyOleDateTime& last) {
        std::vector<CMyOleDateTime> dates;
        for (CMyOleDateTime d = first; d <= last; d += CMyOleDateTimeSpan(1, 0, 0, 0)) dates.push_back(d);
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), AnalysisView::kIdComplianceGraph, graphs::NM_GRAPH_DAY_CLICKED};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    // The program's settings file, written whole.
    void Settings(const std::string& text) { std::ofstream(m_dir / "cfmain.ini", std::ios::binary) << text; }

    int m_width, m_height;
    bool m_makeAtOnce;
    // The documents a test wrote are kept for the gallery.
    bool m_keepDocuments = false;
    std::filesystem::path m_dir;
    CString m_profileBefore;
    AnalysisFrame* frame = nullptr;
    platform::ui::TestDriver driver;
};

}  // namespace analysis_test
