// The patient list page in the program's main window: opening it (a fresh registry loaded and the
// list filled) with 1000 and 20000 patients, a letter of the strip and a name search over 20000,
// and a practitioner search that reads 1000 patient records.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientListModel.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// The constructor picks names with i % 24, so that number must follow the size of this table.
const char16_t* const kLastNames[] = {u"Martin",   u"Bernard",  u"Dubois", u"Thomas", u"Robert",   u"Richard",
                                      u"Petit",    u"Durand",   u"Leroy",  u"Moreau", u"Simon",    u"Laurent",
                                      u"Lefebvre", u"Michel",   u"Garcia", u"David",  u"Bertrand", u"Roux",
                                      u"Vincent",  u"Fournier", u"Morel",  u"Girard", u"André",    u"Mercier"};

// Pads the number to eight digits, so 7 becomes PAT00000007.
CString Puid(int n) {
    CString puid;
    puid.Format(u"PAT%.8d", n);
    return puid;
}

// The program started on a patient root of its own holding `count` patients.
class Program {
public:
    // Without records, patients exist in the registry alone, which is enough for the list page.
    // With records, each patient also gets a saved record naming a practitioner, which the
    // practitioner search needs.
    explicit Program(int count, bool records = false) {
        std::string pattern = (fs::temp_directory_path() / "heron-bench-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer.
        m_path = ::mkdtemp(pattern.data());
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        heron::RegisterStringTable();
        app.InitFolders();
        CPUIDFinder registry(app.GetPatientRoot());
        for (int i = 1; i <= count; ++i) {
            CString last;
            // The number makes each name unique although the table repeats: patient 25 becomes
            // Bernard25, patient 24 Martin24.
            last.Format(u"%s%d", kLastNames[i % 24], i);
            // 1 + i % 28 stays between 1 and 28, a valid day in January. The last argument
            // alternates between 2460 for even i and 2470 for odd i.
            const CPUIDIdentity identity(last, u"Firstname", CMyOleDateTime(1950, 1, 1 + i % 28, 0, 0, 0), u"", Puid(i),
                                         u"SN0000000001", 2460 + 10 * (i % 2));
            registry.InsertIdentity(identity, registry.GetCount());
            if (records) {
                CQLDataPatient record(Puid(i), app.GetPatientRoot());
                record.m_PatientInfo.m_sLastName = last;
                // Every tenth patient gets Dr Lambert, 100 of 1000, the number the practitioner
                // search checks for.
                record.m_Physician2.m_sName = i % 10 == 0 ? u"Dr Lambert" : u"Dr Other";
                record.Save(false);
            }
        }
        // The registry and the display settings are written before InitInstance, so the program
        // starts with them in place.
        registry.Save();
        const CString profile = app.GetProfilePath();
        WritePrivateProfileString(u"Display", u"ShowCmd", u"5", profile);
        WritePrivateProfileString(u"Display", u"Width", u"1120", profile);
        WritePrivateProfileString(u"Display", u"Height", u"900", profile);
        driver = std::make_unique<platform::ui::TestDriver>();
        app.InitInstance();
        // Null if the main window is missing or of another class. View() then returns null, and
        // the page benchmarks stop with an error.
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        driver->Pump();
    }
    ~Program() {
        // The window goes first, while the driver and the application still exist. The folder is
        // removed last in this body, but app, being a member, is destroyed only after it.
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        driver.reset();
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_path);
    }
    PatientMgrView* View() const { return frame ? dynamic_cast<PatientMgrView*>(frame->GetActiveView()) : nullptr; }

    // Constructed before the constructor's body sets HERON_DATA_DIR. The body asks for its paths
    // only after InitFolders.
    CHeronMainApp app;
    std::unique_ptr<platform::ui::TestDriver> driver;
    CMainFrame* frame = nullptr;

private:
    std::string m_path;
};

void BM_OpenPatientList(benchmark::State& state) {
    // Runs again whenever the library calls the function to settle its iteration count, but
    // outside the loop, so it is not timed.
    Program program(static_cast<int>(state.range(0)));
    PatientMgrView* view = program.View();
    if (!view) return state.SkipWithError("no patient manager");
    for (auto _ : state) {
        // Leaving for page 0 is untimed. It is needed so that each pass opens page 1 afresh
        // instead of finding it already shown.
        state.PauseTiming();
        view->SendMessage(UM_SHOW_PAGE, 0, 0);
        state.ResumeTiming();
        if (view->SendMessage(UM_SHOW_PAGE, 1, 0) != 0) state.SkipWithError("page 1 refused");
    }
    UINT rows = 0;
    // Checked after the loop, so a fast time cannot come from a list that was only partly filled.
    view->ListPage().List().GetRowNumber(rows);
    if (rows != static_cast<UINT>(state.range(0))) state.SkipWithError("not every patient listed");
}
BENCHMARK(BM_OpenPatientList)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LetterFilterOf20000(benchmark::State& state) {
    Program program(20000);
    PatientMgrView* view = program.View();
    if (!view || view->SendMessage(UM_SHOW_PAGE, 1, 0) != 0) return state.SkipWithError("no list page");
    int letter = 0;
    // Cycles through 1 to 26 and starts over, so the mean covers letters with many names and
    // letters with none.
    for (auto _ : state) view->ListPage().FilterByLetter(1 + (letter++ % 26));
}
BENCHMARK(BM_LetterFilterOf20000)->Unit(benchmark::kMillisecond);

void BM_NameSearchOf20000(benchmark::State& state) {
    Program program(20000);
    PatientMgrView* view = program.View();
    if (!view || view->SendMessage(UM_SHOW_PAGE, 1, 0) != 0) return state.SkipWithError("no list page");
    // Among the table's names only Martin contains these letters, which is every 24th patient, 833
    // of 20000.
    for (auto _ : state) view->ListPage().Search(u"mar");
}
BENCHMARK(BM_NameSearchOf20000)->Unit(benchmark::kMillisecond);

void BM_PractitionerSearchOf1000Records(benchmark::State& state) {
    Program program(1000, true);
    // Uses the model directly, so no list control is filled in the timed loop.
    PatientListModel model;
    model.Load(program.app.GetPatientRoot());
    for (auto _ : state) {
        // The records hold "Dr Lambert" with capitals, so the expected 100 rows also depend on the
        // search ignoring case.
        model.FilterByPractitioner(u"dr lambert");
        if (model.Rows().size() != 100) state.SkipWithError("wrong patients");
    }
}
BENCHMARK(BM_PractitionerSearchOf1000Records)->Unit(benchmark::kMillisecond);

}  // namespace
