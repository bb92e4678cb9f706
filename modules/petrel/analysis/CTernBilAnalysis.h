#pragma once
// The analysis screen of the bilevel models (Maple 2480, MapleST 2490): the single view the program
// shows for a patient's data of these devices, from a stored data file or from a memory card. It
// groups the sessions into nights, draws one bar per night on its compliance graph (its colour the
// night's mean respiratory rate), computes what the nights selected there or on a report's night
// calendar come to, and shows one of its six report windows below the graph, switched by the task
// bar's analysis buttons. The program creates it through its run-time class and speaks to it only
// by window messages.

#include "modules/kit/tern/analysis/AnalysisView.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"
#include "modules/petrel/data/CTernBilAvSession.h"
#include "modules/petrel/data/CTernBilSession.h"

class CDeviceSCardHeader;
class CGraph;
class CPDFDocument;
class CPDFOptions;
class CReportWnd;

namespace petrel {

class CTernBilAnalysis;
class CTernBilData;
class CTernBilSCard;

// What the report output asks of this module.
struct OutputTraits {
    // "Somnivale Maple" or "Somnivale MapleST".
    static CString ModelText(DeviceType type);
    static void WriteDisplayedPart(CTernBilAnalysis& view, CPDFDocument& doc, bool flow, const CPDFOptions& options);
    static bool CanPrintItem(CTernBilAnalysis& view, int type);
    static constexpr const char16_t* kSerialLead = u"  ";
};

// The report shown; 4, 5 and any other value show nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = 0,
    AR_GLOBAL_INFO = 1,
    AR_SETTINGS = 2,
    AR_SYNTHESIS = 3,
    AR_WAVEFORMS = 6,
    AR_RESPIRATORY_RATE = 7,
    AR_FLOWHR = 8,
};

// What the analysis view is made of: its records, its card and reports, and what its bars show.
struct AnalysisTraits {
    using Data = CTernBilData;
    // The data hands its sessions as records it cannot change.
    using Session = const CTernBilSession;
    using Average = CTernBilAvSession;
    using Card = CTernBilSCard;
    using Report = CTernBilReportChildWnd;
    using ReportKind = ANALYSIS_REPORT;
    // The bars' colours follow the respiratory rate, from 3 to 30 per minute.
    static double BarValue(const CTernBilAvSession& night) { return night.GetRespRate(); }
    static constexpr int kPaletteLow = 3;
    static constexpr int kPaletteHigh = 30;
    static const auto& HourValues(const CTernBilSession& session) { return session.GetRespRatePerHourArray(); }
    static bool IsModel(const CDeviceSCardHeader& header);
    // One code for both models.
    static constexpr int kDeviceTasks = 2480;
    // The criteria dialog without its CNT option.
    static constexpr WPARAM kCriteriaQuestion = 0;
    using OutputTraits = petrel::OutputTraits;
    static constexpr const char16_t* kTemplatePrefix = u"Bil_";
    static constexpr UINT kDefaultTemplateName = 2639;
    static constexpr const char16_t* kPrintFilePrefix = u"KRM";
};

class CTernBilAnalysis : public modkit::tern::AnalysisView<CTernBilAnalysis, AnalysisTraits> {
    DECLARE_DYNCREATE(CTernBilAnalysis)

public:
    static constexpr int m_nChildLRMargins = 10;
    // This module's own task-bar buttons, forwarded by the frame (the rest are the base's).
    static constexpr UINT kCmdRespiratoryRate = 993;

    CTernBilAnalysis();

    // The module's reports, a row each.
    static ReportRows Reports();

    // --- the graphs the reports anchor in a group of their text panel ---
    // Each from the values given, or (null) from the selection's average.
    void UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                  const CArray<double>* values = nullptr);
    void UpdateAnchoredVolumGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                  const CArray<double>* values = nullptr);
    void UpdateAnchoredRespiRateGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                      const CArray<double>* values = nullptr);

protected:
    // Only the compliance graph goes while a card is read.
    void OnCardReadStarting() override;
    // The flow panes hold the samples of the data they were filled from.
    void DataReplaced() override;
};

}  // namespace petrel
