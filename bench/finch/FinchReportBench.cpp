// The four-item document of the fullest card (the patient page with the notes, the synthesis
// report and the night calendar of its 150 nights, all selected) written by the analysis view's
// MakePDF, beside its floor in the same run: the PDF layer writing three pages of one line each
// (open, pages, close), whose multiple the document prints as x_floor. Goal checked: the document
// under 1 s.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/finch/FullestCard.h"
#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "tests/modules/finch/analysis/FinchAnalysisFixture.h"

namespace {

namespace fs = std::filesystem;
using finch::CFinchAnalysis;

// Keeps one analysis view loaded with the card and the patient for the whole run, so the timings
// cover writing the documents and not the parse or the window's creation.
class Document {
public:
    Document() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        // The process id in the folder's name keeps two runs at the same time from sharing files,
        // or from deleting each other's at the end.
        m_dir = fs::temp_directory_path() / ("heron-finch-report-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The profile is pointed at the temporary folder before the view is made, so whatever the
        // view reads or stores there stays within this run.
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        patient.m_PatientInfo.m_sLastName = u"Lefebvre";
        patient.m_PatientInfo.m_sFirstName = u"Anouk";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed in March.\nHumidifier on 3.";
        frame = new analysis_test::AnalysisFrameOf<CFinchAnalysis>;
        frame->Make(CFinchAnalysis::GetThisClass(), 1280, 900);
        auto data = std::make_unique<finch::CFinchData>();
        finch::CFinchSCard::ParseData(*data, finch_test::BuildCard(finch_bench::FullestCard()));
        // The frame takes ownership first, and the message then carries the frame's pointer;
        // `data` is null after the move.
        frame->document = std::move(data);
        // SendMessage returns once the view has handled the message. The patient is filled in
        // beforehand and is a member, so its address stays valid as long as this object.
        frame->View()->SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                                   reinterpret_cast<LPARAM>(&patient));
        // Messages still queued are handled here, so that they don't fall into the first timed
        // report.
        driver.Pump();
    }
    ~Document() {
        // The window goes first and its remaining messages are handled before the folder with the
        // profile and the PDFs is removed.
        frame->DestroyWindow();
        driver.Pump();
        fs::remove_all(m_dir);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    double ReportMs() {
        int written = 0;
        const double ms =
            bench::Milliseconds([&] { written = frame->View()->MakePDF(CString::FromUtf8(Path("report.pdf")), 0); });
        // MakePDF's result is checked outside the timing; a result other than 1 turns the time
        // into -1, which the benchmark reports as a failure.
        return written == 1 ? ms : -1;
    }
    double FloorMs() {
        return bench::Milliseconds([&] {
            CPDFDocument doc;
            doc.NewDocument(CString::FromUtf8(Path("floor.pdf")));
            // The first page comes from FirstPage and the two others from AddPages, each with a
            // text box of its own.
            for (int page = 0; page < 3; ++page) {
                if (page == 0)
                    doc.FirstPage();
                else
                    doc.AddPages(1);
                CPDFTxtBox text(doc.GetPDFAPI(), u"Arial", 10, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
                text.Draw(u"Lefebvre Anouk", 50, 50, 500, 70);
            }
            // Closing belongs to the timed work, as the document's own time also runs until
            // MakePDF returns.
            doc.Close();
        });
    }

    CQLDataPatient patient;
    analysis_test::AnalysisFrameOf<CFinchAnalysis>* frame = nullptr;
    platform::ui::TestDriver driver;

private:
    fs::path m_dir;
};

Document& TheDocument() {
    static Document document;
    return document;
}

void BM_FourItemDocument(benchmark::State& state) {
    Document& d = TheDocument();
    std::vector<double> report, floor;
    for (auto _ : state) {
        report.push_back(d.ReportMs());
        // The floor is measured right after each report, so both medians come from the same
        // conditions, with the benchmark's clock stopped so its own time covers the report alone.
        state.PauseTiming();
        floor.push_back(d.FloorMs());
        state.ResumeTiming();
    }
    const double r = bench::Median(report), f = bench::Median(floor);
    state.counters["report_ms"] = r;
    state.counters["floor_ms"] = f;
    state.counters["x_floor"] = f > 0 ? r / f : 0;
    // A median of -1 would pass the goal check below, so it needs a test of its own.
    if (r < 0) state.SkipWithError("the document was not written");
    if (r >= 1000) state.SkipWithError("the document misses its goal (under 1 s)");
}

BENCHMARK(BM_FourItemDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
