#pragma once
// The analysis screen of the Morvane-platform bilevel devices (Maple 2430, MapleST 2440): the
// single view the program shows for a patient's bilevel data, from a stored data file or a memory
// card. It groups the sessions into nights, draws the daily use of the analysis period on its
// compliance graph coloured by each day's respiratory rate, keeps the nights selected there (or on
// a report's calendar) with their figures, and shows one of its six report windows below the
// graph, switched by its own buttons; it reads the patient's memory card itself. The program
// creates it through its run-time class and speaks to it only by window messages. It asks the
// task bar for no buttons.

#include <array>

#include "common/reports/PrintItem.h"
#include "modules/bilevel/analysis/BilevelNights.h"
#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysis.h"
#include "platform/core/Collections.h"

namespace bilevel {

// The report shown; 5 is none of this module's, and it and any other value show nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = 0,
    AR_GLOBAL_INFO = 1,
    AR_SETTINGS = 2,
    AR_SYNTHESIS = 3,
    AR_COMPLIANCE = 4,
    AR_WAVEFORMS = 6,
    AR_RESPIRATORY_RATE = 7,
};

// The view's card, refusals and report orders.
struct AnalysisTraits : NightTraits {
    using Card = CBilevelSCard;
    // '%' a Maple's card, '&' a MapleST's.
    static bool IsModel(const CDeviceSCardHeader& header) {
        return header.GetDeviceType() == HW_MORVANE_MAPLE || header.GetDeviceType() == HW_MORVANE_MAPLEST;
    }
    static constexpr modkit::ForeignCard kForeignCard = modkit::ForeignCard::InvalidData;
    // The card parser hands the sessions oldest first: there is no download to sort.
    static constexpr modkit::CardSessions kCardSessions = modkit::CardSessions::AsParsed;
    static constexpr std::array<int, 6> kDataChangedOrder = {AR_GLOBAL_INFO, AR_SETTINGS,         AR_SYNTHESIS,
                                                             AR_COMPLIANCE,  AR_RESPIRATORY_RATE, AR_WAVEFORMS};
    static constexpr std::array<int, 6> kSelectionChangedOrder = {AR_COMPLIANCE, AR_GLOBAL_INFO, AR_RESPIRATORY_RATE,
                                                                  AR_SETTINGS,   AR_SYNTHESIS,   AR_WAVEFORMS};
};

class CBilevelAnalysis : public modkit::morvane::MorvaneAnalysis<AnalysisTraits> {
    DECLARE_DYNCREATE(CBilevelAnalysis)

public:
    // The report buttons.
    static constexpr UINT kCmdGlobalInfo = 985;
    static constexpr UINT kCmdSettings = 983;
    static constexpr UINT kCmdSynthesis = 961;
    static constexpr UINT kCmdCompliance = 962;
    static constexpr UINT kCmdRespiratoryRate = 993;
    static constexpr UINT kCmdWaveForms = 964;
    // The compliance graph's palette, in breaths per minute.
    static constexpr int kLowestRate = 3;
    static constexpr int kHighestRate = 30;

    CBilevelAnalysis();
    ~CBilevelAnalysis() override;

    // What its print caddy holds and prints (the output buttons are the kit's).
    static const modkit::morvane::CaddyOutputConfig& Outputs();
};

}  // namespace bilevel
