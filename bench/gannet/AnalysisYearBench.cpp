// A year in the auto-CPAP analysis view, from the tests' report data (365 nights of 6 to 9 hours,
// every third one in two sessions, a settings change a month, 8 hours of flow). The flow report,
// whose nights are its own, is filled again from the flow buffer. The floor of the intake is the
// year's card parsed into a data object, as a data file's load does.

#include <memory>
#include <vector>

#include "bench/AnalysisYear.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "tests/modules/gannet/analysis/ReportData.h"

namespace {

using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;

struct GannetYear {
    using Analysis = CTernAutoAnalysis;
    using Data = CTernAutoData;
    using Frame = analysis_test::AnalysisFrame;
    static constexpr const char* kFolder = "heron-year-bench-";
    static constexpr const char* kPdfName = "gannet-year.pdf";
    static constexpr const char16_t* kTemplatePrefix = u"Auto_";

    GannetYear() : year(report_test::YearData()) {}
    std::unique_ptr<Data> Fresh() const { return std::make_unique<Data>(*year); }
    double ParseMs() const {
        Data data;
        CByteArray raw;
        year->GetRawData(raw);
        data.SetRawData(raw);
        return bench::Milliseconds([&] { data.SortSessionFromDLD(); });
    }
    void Patient(CQLDataPatient& patient) const { report_test::MonthPatient(patient); }
    static std::vector<int> Reports() {
        return {gannet::AR_GLOBAL_INFO, gannet::AR_SETTINGS,  gannet::AR_SYNTHESIS,
                gannet::AR_PRESSURE,    gannet::AR_WAVEFORMS, gannet::AR_FLOWHR};
    }
    static std::vector<modkit::PrintItemKey> PrintKeys() {
        return {{PRINT_INFO, u"Info", 1},           {PRINT_NOTES, u"Notes", 1},
                {PRINT_CALENDAR, u"Calendar", 1},   {PRINT_SYNTHESIS, u"Synthesis", 1},
                {PRINT_PRESSURE, u"Pressure", 1},   {PRINT_PRESSURE_G, u"PressureG", 1},
                {PRINT_WAVEFORMS, u"Waveforms", 1}, {PRINT_WAVEFORMS_G, u"WaveformsG", 1},
                {PRINT_FLOW_HR, u"FlowHR", 1},      {PRINT_SETTINGS, u"Settings", 1},
                {PRINT_GLOBAL, u"Global", 1}};
    }
    // The flow report's nights are its own: the fill from the flow buffer, then the nights it covers.
    static bool RebuildOwn(Analysis& view, CWnd* report) {
        auto* flow = dynamic_cast<gannet::CTernAutoFlowHRReport*>(report);
        if (!flow) return false;
        flow->DataReplaced();
        flow->SetDataChanged();
        flow->SelectDates(view.GetSelectedNights());
        return true;
    }

    std::unique_ptr<Data> year;
};

[[maybe_unused]] const int registered = bench::year::Register<GannetYear>(gannet::AR_SYNTHESIS);

}  // namespace
