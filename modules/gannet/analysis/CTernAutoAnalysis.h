#pragma once
// The analysis screen of the auto-CPAP models: the single view the program shows for a patient's
// data of these devices, from a stored data file or from a memory card. It groups the sessions
// into nights, draws one bar per night on its compliance graph, computes the compliance results
// of the nights selected there (or on a report's night calendar), and shows one of its report
// windows below the graph, switched by the task bar's analysis buttons. The program creates it
// through its run-time class and speaks to it only by window messages.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/reports/PrintItem.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/gannet/data/CTernAutoAvSession.h"
#include "modules/kit/tern/analysis/AnalysisView.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/kit/tern/analysis/TemplateOutput.h"
#include "platform/core/Collections.h"

class CGraph;
class CPDFDocument;
class CPDFOptions;
class CDeviceSCardHeader;
class DlgEditionReport;
class CReportWnd;

namespace gannet {

class CTernAutoData;
class CTernAutoSCard;

class CTernAutoAnalysis;

// What the report output asks of this module.
struct OutputTraits {
    static CString ModelText(DeviceType type);
    static void WriteDisplayedPart(CTernAutoAnalysis& view, CPDFDocument& doc, bool flow, const CPDFOptions& options);
    static bool CanPrintItem(CTernAutoAnalysis& view, int type);
    static constexpr const char16_t* kSerialLead = u" ";
};

// The report shown; any other value shows nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = 0,
    AR_GLOBAL_INFO = 1,
    AR_SETTINGS = 2,
    AR_SYNTHESIS = 3,
    AR_PRESSURE = 5,
    AR_WAVEFORMS = 6,
    AR_FLOWHR = 8,
};

// What the analysis view is made of: its records, its card and reports, and what its bars show.
struct AnalysisTraits {
    using Data = CTernAutoData;
    using Session = CTernAutoSession;
    using Average = CTernAutoAvSession;
    using Card = CTernAutoSCard;
    using Report = CTernAutoReportChildWnd;
    using ReportKind = ANALYSIS_REPORT;
    // The compliance bar's colour follows the night's mean pressure in cmH2O.
    static double BarValue(const CTernAutoAvSession& night) { return night.GetPressure() / 10; }
    static constexpr int kPaletteLow = 4;
    static constexpr int kPaletteHigh = 21;
    static const auto& HourValues(const CTernAutoSession& session) { return session.GetPressurePerHourArray(); }
    static bool IsModel(const CDeviceSCardHeader& header);
    static constexpr int kDeviceTasks = 2470;
    // The criteria dialog with its CNT option.
    static constexpr WPARAM kCriteriaQuestion = 1;
    using OutputTraits = gannet::OutputTraits;
    static constexpr const char16_t* kTemplatePrefix = u"Auto_";
    static constexpr UINT kDefaultTemplateName = 2639;
    static constexpr const char16_t* kPrintFilePrefix = u"KRM";
};

class CTernAutoAnalysis : public modkit::tern::AnalysisView<CTernAutoAnalysis, AnalysisTraits> {
    DECLARE_DYNCREATE(CTernAutoAnalysis)

public:
    // This module's own task-bar buttons, forwarded by the frame (the rest are the base's).
    static constexpr UINT kCmdPressure = 963;

    CTernAutoAnalysis();

    // The module's reports, a row each.
    static ReportRows Reports();

    // --- the graphs the reports anchor in their text panels ---
    void UpdateAnchoredPressuresGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                      CString font, const double* values);
    void UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                  CString font, const double* values);
    void UpdateAnchoredIndexGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                  CString font, const std::array<std::array<UINT, 18>, 4>* counters,
                                  bool showCentralRow);

protected:
    void DataReplaced() override;
};

}  // namespace gannet
