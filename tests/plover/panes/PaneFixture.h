#pragma once
// What the pane tests share: a report window of their own that hosts the panes and records every
// command they send (keeping the overview in step with the zoomed pane on 6303, as the report
// does), a multi-channel night (flow, pressure, leak and apnoea at 25 Hz), and a combo pick made
// as the user's.

#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CMilliSecDateTime.h"
#include "common/waveforms/CBarTitledWaveForm.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Collections.h"
#include "platform/ui/Application.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CWnd.h"
#include "plover/panes/CTabloidBarTitledWaveForm.h"
#include "plover/panes/CZoomedBarTitledWaveForm.h"
#include "plover/panes/PaneResourceIds.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace panetest {

using namespace plover::panes;

// The report window: records the commands and the print message, in order.
class Report : public CWnd {
public:
    Report() { MapMessage(UM_ACTION_EDITION_WAVEFORM, &Report::OnPrint); }
    BOOL Make(int width, int height) {
        return CreateEx(0, nullptr, u"report", WS_POPUP | WS_VISIBLE, CRect(100, 80, 100 + width, 80 + height), nullptr,
                        0);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) {
            const UINT id = LOWORD(wParam);
            sent.push_back(id);
            if (id == ID_WF_DISPLAY_MOVED && overview) overview->SynchronizeWithSlaveWF();
            if (id == ID_WF_SELECTION_ADDED && zoomed && withDates) zoomed->AddPDFSelectionSupp(dates);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> Take() { return std::exchange(sent, {}); }
    int Count(UINT id) const { return static_cast<int>(std::count(sent.begin(), sent.end(), id)); }

    std::vector<UINT> sent;
    CTabloidBarTitledWaveForm* overview = nullptr;
    CZoomedBarTitledWaveForm* zoomed = nullptr;
    bool withDates = false;
    CArray<CMyOleDateTime> dates;

private:
    LRESULT OnPrint(WPARAM w, LPARAM) {
        sent.push_back(UM_ACTION_EDITION_WAVEFORM);
        printParams.push_back(w);
        return 0;
    }

public:
    std::vector<WPARAM> printParams;
};

enum Channel { kFlow, kPressure, kLeak, kApnoea, kChannels };

inline CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

// Flow -60..60 l/min (raw tenths offset by 600), pressure 0..20 cmH2O, leak 0..60 l/min (tenths)
// and an apnoea row.
inline void AddNightChannels(CBarTitledWaveForm& pane, CFont* font) {
    pane.AddChannel(3, u"Flow", CHANNEL_CURVE, Rgb(30, 90, 200), font, u"l/min", u"%d", true, -60, 60, 20, -60, 0.1,
                    true);
    pane.AddChannel(2, u"Pressure", CHANNEL_CURVE, Rgb(0, 150, 60), font, u"cmH2O", u"%d", true, 0, 20, 4, 0, 0.1,
                    true);
    pane.AddChannel(2, u"Leak", CHANNEL_CURVE, Rgb(200, 110, 0), font, u"l/min", u"%d", true, 0, 60, 20, 0, 0.1, true);
    pane.AddChannel(1, u"Apnea", CHANNEL_EVENTS, Rgb(200, 0, 0), font, u"", u"%d", true, 0, 0, 1, 0, 1, true);
}

// The overview's two curves.
inline void AddOverviewChannels(CBarTitledWaveForm& pane, CFont* font) {
    pane.AddChannel(10, u"Flow", CHANNEL_CURVE, Rgb(30, 90, 200), font, u"l/min", u"%d", true, -60, 60, 30, -60, 0.1,
                    true);
    pane.AddChannel(0, u"Pressure", CHANNEL_CURVE, Rgb(0, 150, 60), font, u"cmH2O", u"%d", true, 0, 20, 10, 0, 0.1,
                    true);
}

inline CMilliSecDateTime NightStart() {
    return CMilliSecDateTime(2026, 3, 14, 22, 30, 0, 0);
}

// `count` samples at 25 Hz from 22:30:00; samples from disabledFrom to disabledTo invalid.
struct Night {
    explicit Night(int count, int disabledFrom = -1, int disabledTo = -1) {
        times.SetSize(count);
        enabled.SetSize(count);
        for (auto& v : values) v.SetSize(count);
        CMilliSecDateTime t = NightStart();
        const double pi = 3.14159265358979;
        for (int i = 0; i < count; ++i) {
            times[i] = t;
            t.IncMilliSeconds(40);
            const double s = i / 25.0;
            enabled[i] = i < disabledFrom || i > disabledTo;
            values[kFlow][i] = static_cast<UINT>(600 + 450 * std::sin(2 * pi * s / 4.0));
            values[kPressure][i] = static_cast<UINT>(80 + 10 * std::sin(2 * pi * s / 4.0) + std::min(40.0, s / 30));
            values[kLeak][i] = static_cast<UINT>(150 + 100 * std::sin(2 * pi * s / 900.0) + 100);
            values[kApnoea][i] = (static_cast<int>(s) % 120 > 110) ? 1 : 0;
        }
        for (auto& v : values) pointers.Add(&v);
    }
    void FillInto(CBarTitledWaveForm& pane) { pane.FillData(times, enabled, pointers); }
    // The flow and the pressure only, as an overview shows them.
    void FillTwoInto(CBarTitledWaveForm& pane) {
        CArray<CArray<UINT>*> two;
        two.Add(&values[kFlow]);
        two.Add(&values[kPressure]);
        pane.FillData(times, enabled, two);
    }

    CArray<CMilliSecDateTime> times;
    CArray<bool> enabled;
    CArray<UINT> values[kChannels];
    CArray<CArray<UINT>*> pointers;
};

// The user's pick in a drop-down list.
inline void Pick(CComboBox& combo, int index) {
    qobject_cast<QComboBox*>(combo.GetQWidget())->setCurrentIndex(index);
}

inline CComboBox& ComboOf(CWnd& pane, UINT id) {
    return *static_cast<CComboBox*>(pane.GetDlgItem(static_cast<int>(id)));
}

inline std::vector<CString> Entries(CComboBox& combo) {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetLBText(i));
    return out;
}

class Arial {
public:
    Arial() {
        font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
    }
    CFont font;
};

}  // namespace panetest
