#pragma once
// The analysis screen of the Morvane auto-CPAP models (Birch 2410, Cedar 2420): the single view
// the program shows for a patient's data of these devices, from a stored data file or a memory
// card. It groups the sessions into nights, draws the daily use of the analysis period on its
// compliance graph, keeps the nights selected there (or on a report's calendar) with their
// figures, and shows one of its six report windows below the graph, switched by its own buttons.
// The program creates it through its run-time class and speaks to it only by window messages.

#include <array>

#include "common/reports/PrintItem.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysis.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/data/COspreyAvSession.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"

class CPDFDocument;
class CQLDataPatient;

namespace osprey {

class COspreySettings;

// The report shown; any other value shows nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = modkit::morvane::kReportNone,
    AR_GLOBAL_INFO = modkit::morvane::kReportGlobalInfo,
    AR_SETTINGS = modkit::morvane::kReportSettings,
    AR_SYNTHESIS = modkit::morvane::kReportSynthesis,
    AR_COMPLIANCE = modkit::morvane::kReportCompliance,
    AR_PRESSURE = modkit::morvane::kReportPressure,
    AR_WAVEFORMS = modkit::morvane::kReportWaveForms,
};

// What the nights are made of and what the daily bars show: the duration-weighted pressure.
struct NightTraits {
    using Data = COspreyData;
    using Session = COspreySession;
    using Average = COspreyAvSession;
    static double BarValue(const COspreyAvSession& night) { return night.GetPressure(); }
    static double MinValue(const COspreyAvSession& night) { return night.GetMinPressure(); }
    static double MaxValue(const COspreyAvSession& night) { return night.GetMaxPressure(); }
    static double CarryValue(const COspreySession& session, const CMyOleDateTime& from, const CMyOleDateTime& to) {
        return session.GetAveragePressure(from, to);
    }
    // Weighted by seconds of use, days ending at midnight; the palette is in cmH2O.
    static constexpr modkit::DailyBarRules kBarRules{};
    static constexpr double kColourScale = 10;
    static constexpr UINT kTextDays = 2440;
    static constexpr UINT kTextHoursPerDay = 2473;
};

// The view's card, refusals and report orders.
struct AnalysisTraits : NightTraits {
    using Card = COspreySCard;
    static bool IsModel(const CDeviceSCardHeader& header) {
        return header.GetDeviceType() == HW_MORVANE_BIRCH || header.GetDeviceType() == HW_MORVANE_CEDAR;
    }
    static constexpr modkit::ForeignCard kForeignCard = modkit::ForeignCard::WrongModel;
    // The card parser hands the sessions as they are shown: there is no download to sort.
    static constexpr modkit::CardSessions kCardSessions = modkit::CardSessions::AsParsed;
    static constexpr std::array<int, 6> kDataChangedOrder = {AR_GLOBAL_INFO, AR_SETTINGS, AR_SYNTHESIS,
                                                             AR_COMPLIANCE,  AR_PRESSURE, AR_WAVEFORMS};
    static constexpr std::array<int, 6> kSelectionChangedOrder = {AR_COMPLIANCE, AR_GLOBAL_INFO, AR_PRESSURE,
                                                                  AR_SETTINGS,   AR_SYNTHESIS,   AR_WAVEFORMS};
};

class COspreyAnalysis : public modkit::morvane::MorvaneAnalysis<AnalysisTraits> {
    DECLARE_DYNCREATE(COspreyAnalysis)

public:
    static constexpr UINT kCmdGlobalInfo = 985;
    static constexpr UINT kCmdSettings = 983;
    static constexpr UINT kCmdSynthesis = 961;
    static constexpr UINT kCmdCompliance = 962;
    static constexpr UINT kCmdPressure = 963;
    static constexpr UINT kCmdWaveForms = 964;

    COspreyAnalysis();
    ~COspreyAnalysis() override;

    double GetEffectivePressure() const { return m_nights.EffectivePressure(); }

    // What its print caddy holds and prints.
    static const modkit::morvane::CaddyOutputConfig& Outputs();
};

}  // namespace osprey
