#pragma once
// What the bilevel session detail dialogs of both platforms show alike: the mean rate, the mean
// I/E share with its class, the mean leak and the mode line with its settings-change count; the
// settings column by the session's mode (bilevel: EPAP, IPAP, rise time, the backup frequency
// and I:E ratio on the model that sets them, else their values hidden and their labels kept, the
// two sensitivities; CPAP: the prescribed pressure, the pressure alteration and, when allowed, the
// patient pressure, the bilevel-only rows hidden); and the four histograms in their hidden group
// boxes (rate distribution, leak and rate per hour, and on the backup model the spontaneous
// cycles per hour). A dialog gives `SetValueText(id, text)` (a value in its value font).

#include <initializer_list>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/dialogs/CNTRDialog.h"
#include "common/graphs/CGraph.h"
#include "modules/kit/data/IERatio.h"
#include "modules/kit/screens/SessionDetailParts.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CDC.h"

namespace modkit::detail {

// "%01d %s": the session's mean rate and "bpm".
template <class Session>
CString MeanRateText(const Session& s) {
    return CString::Formatted(u"%01d %s", static_cast<int>(s.GetFrequenceMoyenneSeance()), LoadText(2665).GetString());
}

// "%01d %% (~ %s)": the mean inspiratory share and its I/E class.
template <class Session>
CString MeanIEText(const Session& s) {
    const int share = s.GetISurERatioMoyenSeance();
    return CString::Formatted(u"%01d %% (~ %s)", share, IERatioClassText(share).GetString());
}

// The mean leak (hundredths of l/s) in l/min rounded half away from zero, then "(%.1f l/s)".
template <class Session>
CString MeanLeakText(const Session& s) {
    const double leak = s.GetFuitemoyenneSeance() / 100.0;
    return CString::Formatted(u"%d ", CDM::Round(leak * 60)) + LoadText(2680) + u" (" +
           CString::Formatted(u"%.1f ", leak) + LoadText(2501) + u")";
}

// The mode of the session's settings, "setting change" and "(%d)" with its counter.
template <class Session>
CString ModeLineText(const Session& s) {
    CString mode;
    s.GetSessionSettings().GetPilotModeString(mode);
    return mode + u" " + LoadText(2523) + u" " + CString::Formatted(u"(%d)", int{s.GetCompteurChangeReglage()});
}

inline void HideControls(CWnd& dialog, std::initializer_list<int> ids) {
    for (int id : ids)
        if (CWnd* c = dialog.GetDlgItem(id)) c->ShowWindow(SW_HIDE);
}

// The settings column (controls 9065 to 9078) of the session's own settings; `backupModel` the
// session's model sets a backup frequency and an I:E ratio.
template <class Dialog, class Session>
void FillBilevelSettingsColumn(Dialog& d, const Session& s, bool backupModel) {
    const auto& settings = s.GetSessionSettings();
    const auto number = [](int v) { return CString::Formatted(u"%01d", v); };
    if (settings.IsBilevelEnabled()) {
        d.SetValueText(9071, settings.FormatPressure(s.GetEPAPSetting()));
        d.SetValueText(9072, settings.FormatPressure(s.GetIPAPSetting()));
        d.SetValueText(9068, number(settings.GetRiseTime()));
        if (backupModel) {
            d.SetValueText(
                9070, CString::Formatted(u"%01d %s", settings.GetBackUpFrequency() / 10, LoadText(2665).GetString()));
            CString ratio;
            settings.GetIERatioString(settings.GetIERatio(), ratio);
            d.SetValueText(9078, ratio);
        } else {
            HideControls(d, {9070, 9078});
        }
        d.SetValueText(9076, number(settings.GetSensibiliteExpiBil()));
        d.SetValueText(9074, number(settings.GetSensibiliteInspiBil()));
        return;
    }
    d.SetDlgItemTextIDS(9065, 2497);
    d.SetValueText(9071, settings.FormatPressure(s.GetPressionCPAP()));
    d.SetDlgItemTextIDS(9066, 2669);
    d.SetDlgItemTextIDS(9067, 2340);
    if (settings.IsPressureAlter()) {
        d.SetValueText(9072, settings.FormatPressure(s.GetPressionCPAPPatient()));
        d.SetValueText(9068, LoadText(2060));
    } else {
        d.SetValueText(9068, LoadText(2341));
        HideControls(d, {9072, 9066});
    }
    HideControls(d, {9069, 9070, 9077, 9078, 9073, 9075, 9074, 9076});
}

// Where the modules' histograms differ: the cap of the spontaneous cycles' bars, and the hourly
// rate above which a bar is labelled ">value" (-1 none).
struct BilevelChartCaps {
    int spontaneous = 101;
    int rateShown = -1;
};

// The four histograms (three without `spontaneousChart`), in the boxes 10503, 10502, 10501 and
// 9085; `h` the height of " 000" in the caption font.
template <class Session>
void DrawBilevelCharts(CDC& dc, CWnd& dialog, const Session& s, bool spontaneousChart, const BilevelChartCaps& caps,
                       CFont* axisFont, CFont* captionFont, int h) {
    const int hours = s.GetDurationHour();
    const int minutes = s.GetDurationMin();
    const HistogramBars rates = RateDistributionBars(s.GetRespRatesPercentageArray(), RGB(0, 0, 255));
    const HistogramBars leaks =
        HourlyBars(hours, minutes, s.GetLeakPerHourArray(), 0.6, 153, [](double) { return RGB(255, 0, 0); });
    CGraph palette;
    palette.LoadShadingPalette(CColor(BC_CYAN, COLORSPACE(2)), CColor(BC_YELLOW, COLORSPACE(2)),
                               CColor(BC_RED, COLORSPACE(2)), 3, 30);
    const HistogramBars hourlyRates = HourlyBars(hours, minutes, s.GetRespRatePerHourArray(), 1.0, 31, [&](double v) {
        CColor colour;
        palette.GetColorFromValue(v, colour);
        return colour.GetCOLORREF();
    });
    const CString bpm = LoadText(2665);
    const Chart charts[] = {
        {10503, &rates, LoadText(2518), LoadText(2632) + u" (" + bpm + u")", kRateLowLabel, kRateHighLabel},
        {10502, &leaks, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {10501, &hourlyRates, LoadText(2635) + u" (" + bpm + u")", LoadText(2472), nullptr, nullptr, caps.rateShown},
    };
    dc.SetBkMode(TRANSPARENT);
    for (const Chart& c : charts) DrawChartInBox(dc, dialog, c, axisFont, captionFont, h);
    if (!spontaneousChart) return;
    const HistogramBars spontaneous = HourlyBars(hours, minutes, s.GetCycleSponPerHourArray(), 1.0, caps.spontaneous,
                                                 [](double) { return RGB(0, 0, 255); });
    DrawChartInBox(dc, dialog, {9085, &spontaneous, LoadText(2630), LoadText(2472)}, axisFont, captionFont, h);
}

}  // namespace modkit::detail
