// The patient data page in the program's main window for a patient with 260 weekly memory-card
// downloads of one device (five years, seven nights each): the page opened (the history rebuilt
// from the files and listed), a one-year analysis period joined from them, and beside them the
// floor: the 260 files read and parsed, nothing more.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/heron/patients/PatientDataFiles.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWeeks = 260;
constexpr const char16_t* kPuid = u"PAT00000001";

class Program {
public:
    Program() {
        std::string pattern = (fs::temp_directory_path() / "heron-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        heron::RegisterStringTable();
        app.InitFolders();
        CQLDataPatient record(kPuid, app.GetPatientRoot());
        record.m_PatientInfo.m_sLastName = u"Ashdown";
        record.Save(false);
        record.SetCurrentDevice(SOMNIVALE_CEDAR, u"SN2470000123");
        CPUIDFinder registry(app.GetPatientRoot());
        registry.InsertIdentity(
            CPUIDIdentity(u"Ashdown", u"Clara", CMyOleDateTime(1950, 1, 1, 0, 0, 0), u"", kPuid, u"SN2470000123", 2470),
            0);
        registry.Save();
        const CString profile = app.GetProfilePath();
        WritePrivateProfileString(u"Display", u"ShowCmd", u"5", profile);
        driver = std::make_unique<platform::ui::TestDriver>();
        app.InitInstance();
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        driver->Pump();
        const std::string folder = (app.GetPatientRoot() + kPuid + u"/").ToUtf8();
        CMyOleDateTime read(2016, 1, 4, 9, 0, 0);
        for (int w = 0; w < kWeeks; ++w) {
            patient_test::StoreCard(*Doc(), folder, "dl_" + std::to_string(w) + ".pat2", patient_test::CardOf(read, 7),
                                    kPuid);
            read += CMyOleDateTimeSpan(7, 0, 0, 0);
        }
        last = read;
        CPUIDIdentity identity;
        CPUIDFinder finder(app.GetPatientRoot());
        finder.Load();
        finder.FindByPUID(identity, kPuid);
        View()->SelectPatient(identity);
    }
    ~Program() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        driver.reset();
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_path);
    }
    PatientMgrView* View() const { return frame ? dynamic_cast<PatientMgrView*>(frame->GetActiveView()) : nullptr; }
    CHeronMainDoc* Doc() const { return View() ? dynamic_cast<CHeronMainDoc*>(View()->GetDocument()) : nullptr; }

    CHeronMainApp app;
    std::unique_ptr<platform::ui::TestDriver> driver;
    CMainFrame* frame = nullptr;
    CMyOleDateTime last;

private:
    std::string m_path;
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_OpenPatientDataPage(benchmark::State& state) {
    Program& program = TheProgram();
    PatientMgrView* view = program.View();
    if (!view) return state.SkipWithError("no patient manager");
    for (auto _ : state) {
        state.PauseTiming();
        view->SendMessage(UM_SHOW_PAGE, 0, 0);
        state.ResumeTiming();
        if (view->SendMessage(UM_SHOW_PAGE, 21, 0) != 0) state.SkipWithError("page 21 refused");
    }
    UINT rows = 0;
    view->DataPage().List().GetRowNumber(rows);
    if (rows != kWeeks) state.SkipWithError("not every download listed");
}
BENCHMARK(BM_OpenPatientDataPage)->Unit(benchmark::kMillisecond);

void BM_OneYearPeriodOf260Downloads(benchmark::State& state) {
    Program& program = TheProgram();
    PatientMgrView* view = program.View();
    if (!view || view->SendMessage(UM_SHOW_PAGE, 21, 0) != 0) return state.SkipWithError("no data page");
    const CMyOleDateTime to = program.last - CMyOleDateTimeSpan(7, 0, 0, 0);  // the last card's day
    const CMyOleDateTime from = to - CMyOleDateTimeSpan(365, 0, 0, 0);
    for (auto _ : state) {
        std::unique_ptr<CPPCData> period = PatientDataPage::BuildPeriod(*program.Doc(), from, to);
        if (!period || period->GetSessionCount() < 360) {
            state.SkipWithError(
                ("not a year of nights: " + std::to_string(period ? period->GetSessionCount() : -1)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_OneYearPeriodOf260Downloads)->Unit(benchmark::kMillisecond);

// The floor of the page: each file read and parsed once, without summary or list.
void BM_Floor_Read260DataFiles(benchmark::State& state) {
    Program& program = TheProgram();
    CHeronMainDoc* doc = program.Doc();
    if (!doc) return state.SkipWithError("no document");
    const CString folder = program.app.GetPatientRoot() + kPuid;
    for (auto _ : state) {
        for (int w = 0; w < kWeeks; ++w) {
            gannet::CTernAutoData data;
            CString name;
            name.Format(u"/dl_%d.pat2", w);
            if (doc->LoadDataFile(&data, folder + name) != 0) state.SkipWithError("a file did not load");
        }
    }
}
BENCHMARK(BM_Floor_Read260DataFiles)->Unit(benchmark::kMillisecond);

}  // namespace
