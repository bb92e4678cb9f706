// The zoomed and overview panes of a waveform report over a whole night (four channels, 8 h at
// 25 Hz, 720,000 samples each) in a visible window, each step with its repaint: a page-size change,
// a key step of the overview (which centres the zoomed pane a page further), a scale key of the
// zoomed pane, a cursor drag in the zoomed pane; and ten memorised pages exported to PDF.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "common/reports/CPDFDocument.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/CButton.h"
#include "platform/ui/MessageQueue.h"
#include "plover/panes/CDlgWFReportSelection.h"
#include "plover/panes/CTabloidBarTitledWaveForm.h"
#include "plover/panes/CZoomedBarTitledWaveForm.h"
#include "plover/panes/PaneResourceIds.h"

namespace {

using namespace plover::panes;

constexpr int kRate = 25;
constexpr int kHour = kRate * 3600;
constexpr int kNight = 8 * kHour;

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

struct Night {
    Night() {
        times.SetSize(kNight);
        enabled.SetSize(kNight);
        CMilliSecDateTime t(2026, 3, 14, 22, 0, 0, 0);
        for (int i = 0; i < kNight; ++i) {
            times[i] = t;
            t.IncMilliSeconds(1000 / kRate);
            enabled[i] = true;
        }
        for (int k = 0; k < 4; ++k) {
            values[k].SetSize(kNight);
            UINT* v = values[k].GetData();
            for (int i = 0; i < kNight; ++i) {
                const double breath = std::sin(i * 2 * M_PI / (4.0 * kRate));
                switch (k) {
                    case 0:
                        v[i] = static_cast<UINT>(600 + 450 * breath + (i % 7));
                        break;
                    case 1:
                        v[i] = static_cast<UINT>(100 + 10 * breath);
                        break;
                    case 2:
                        v[i] = static_cast<UINT>(250 + 100 * std::sin(i * 1e-4) + (i % 5));
                        break;
                    default:
                        v[i] = i % (kRate * 600) < kRate * 10 ? 1 : 0;  // a 10 s apnoea every 10 min
                        break;
                }
            }
        }
    }
    void FillInto(CBarTitledWaveForm& pane, int channels) {
        CArray<CArray<UINT>*> pointers;
        for (int k = 0; k < channels; ++k) pointers.Add(&values[k]);
        pane.FillData(times, enabled, pointers);
    }
    CArray<CMilliSecDateTime> times;
    CArray<bool> enabled;
    CArray<UINT> values[4];
};

// The report window: keeps the overview in step with the zoomed pane, as a report does.
class Report : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0 && LOWORD(wParam) == ID_WF_DISPLAY_MOVED && overview) overview->SynchronizeWithSlaveWF();
        return lParam == 0 ? TRUE : CWnd::OnCommand(wParam, lParam);
    }
    CTabloidBarTitledWaveForm* overview = nullptr;
};

struct Screen {
    Screen() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
        report.CreateEx(0, nullptr, u"report", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1600, 700), nullptr, 0);
        zoomed.Create(CRect(0, 0, 1600, 560), &report, 200, nullptr);
        overview.Create(CRect(0, 570, 1600, 570 + overview.GetRectHeight()), &report, 201, nullptr);
        report.overview = &overview;
        zoomed.AddChannel(3, u"Flow", CHANNEL_CURVE, Rgb(30, 90, 200), &font, u"l/min", u"%d", true, -60, 60, 20, -60,
                          0.1, true);
        zoomed.AddChannel(2, u"Pressure", CHANNEL_CURVE, Rgb(0, 150, 60), &font, u"cmH2O", u"%d", true, 0, 20, 4, 0,
                          0.1, true);
        zoomed.AddChannel(2, u"Leak", CHANNEL_CURVE, Rgb(200, 110, 0), &font, u"l/min", u"%d", true, 0, 60, 20, 0, 0.1,
                          true);
        zoomed.AddChannel(1, u"Apnea", CHANNEL_EVENTS, Rgb(200, 0, 0), &font, u"", u"%d", true, 0, 0, 1, 0, 1, true);
        overview.AddChannel(10, u"Flow", CHANNEL_CURVE, Rgb(30, 90, 200), &font, u"l/min", u"%d", true, -60, 60, 30,
                            -60, 0.1, true);
        overview.AddChannel(0, u"Pressure", CHANNEL_CURVE, Rgb(0, 150, 60), &font, u"cmH2O", u"%d", true, 0, 20, 10, 0,
                            0.1, true);
        zoomed.SetLegendFont(&font);
        overview.SetLegendFont(&font);
        zoomed.AddZoomPageSize(u"72 s", 1801, true);
        zoomed.AddZoomPageSize(u"2 min", 3001, false);
        zoomed.AddZoomPageSize(u"12 min", 18001, false);
        zoomed.AddZoomPageSize(u"1 h", kHour + 1, false);
        zoomed.SetWaveFormControlType(CZoomedBarTitledWaveForm::WF_CTRL_SCALE_OFFSET);
        night.FillInto(zoomed, 4);
        night.FillInto(overview, 2);
        zoomed.SetScaleOffsetSensibleChannel(0);
        zoomed.AddScaleFactor(u"x1", 1, true);
        zoomed.AddScaleFactor(u"x2", 2, false);
        zoomed.AddOffsetValue(u"0", 0, true);
        zoomed.AddOffsetValue(u"+10", 10, false);
        CString title(u"Flow and pressure");
        zoomed.SetTitle(title, 0);
        overview.SetSlaveZoomedGraph(&zoomed);
        zoomed.OnComboPageSizeChange();
        platform::ui::PumpPending();
    }
    CFont font;
    Night night;
    Report report;
    CZoomedBarTitledWaveForm zoomed;
    CTabloidBarTitledWaveForm overview{true};
};

Screen& TheScreen() {
    static Screen* screen = new Screen;  // lives to the end of the run, windows included
    return *screen;
}

// Page entries: 0 = 72 s, 1 = 2 min, 2 = 12 min, 3 = 1 h, 4 = "All". Each step alternates between
// the 72 s page and the entry, each a full update of the pane.
void PageSizeChange(benchmark::State& state) {
    Screen& s = TheScreen();
    s.zoomed.SetCenterPos(kNight / 2, true, false);
    const int target = static_cast<int>(state.range(0));
    bool toTarget = true;
    for (auto _ : state) {
        s.zoomed.SetCurPageSizeId(toTarget ? target : 0);
        toTarget = !toTarget;
    }
    s.zoomed.SetCurPageSizeId(0);
}

// Right arrow in the overview: the zoomed pane is centred a page further and repainted, the
// overview's marks follow.
void KeyStep(benchmark::State& state) {
    Screen& s = TheScreen();
    s.zoomed.SetCurPageSizeId(static_cast<int>(state.range(0)));
    s.zoomed.SetCenterPos(0, true, false);
    s.overview.SynchronizeWithSlaveWF();
    for (auto _ : state) {
        const bool atEnd = s.zoomed.GetCursorPosInDtArray() >= kNight - 1;
        s.overview.OnKeyDown(atEnd ? VK_HOME : VK_RIGHT, 1, 0);
    }
    s.zoomed.SetCurPageSizeId(0);
}

// The zoomed pane's own keys: the keypad's * and / step the reference channel's scale, and the
// graph area is repainted.
void ZoomedKeyStep(benchmark::State& state) {
    Screen& s = TheScreen();
    s.zoomed.SetCurPageSizeId(static_cast<int>(state.range(0)));
    s.zoomed.SetCenterPos(kNight / 2, true, false);
    bool up = true;
    for (auto _ : state) {
        s.zoomed.OnKeyDown(up ? VK_MULTIPLY : VK_DIVIDE, 1, 0);
        up = !up;
    }
    s.zoomed.SetCurScaleFactorId(0);
    s.zoomed.SetCurPageSizeId(0);
}

// The cursor dragged across the zoomed pane's page, one mouse move a step.
void CursorDrag(benchmark::State& state) {
    Screen& s = TheScreen();
    s.zoomed.SetCurPageSizeId(static_cast<int>(state.range(0)));
    s.zoomed.SetCenterPos(kNight / 2, true, false);
    const CRect strip = s.zoomed.GetGraph().GetChannel(0).GetRectDrawDC();
    const int y = strip.CenterPoint().y;
    s.zoomed.OnLButtonDown(MK_LBUTTON, CPoint(strip.left + 10, y));
    int x = strip.left + 10;
    for (auto _ : state) {
        x = x + 7 < strip.right - 2 ? x + 7 : strip.left + 10;
        s.zoomed.OnMouseMove(MK_LBUTTON, CPoint(x, y));
    }
    s.zoomed.OnLButtonUp(0, CPoint(x, y));
    s.zoomed.SetCurPageSizeId(0);
}

// Ten pages of 2 minutes memorised over the night with "+", exported as the report does.
void ExportTenMemorisedPages(benchmark::State& state) {
    Screen& s = TheScreen();
    s.zoomed.SetCurPageSizeId(1);
    auto* add = static_cast<CButton*>(s.zoomed.GetDlgItem(IDC_WF_ADD_SELECTION));
    // The framework runs this more than once: the pages are memorised the first time only.
    for (int k = s.zoomed.GetSelectionList() ? s.zoomed.GetSelectionList()->GetSelectionCount() : 0; k < 10; ++k) {
        s.zoomed.SetCenterPos(kHour / 2 + k * (kNight - kHour) / 10, true, false);
        add->Click();
    }
    platform::ui::PumpPending();
    const std::string path = (platform::TempFolder() + u"heron-bench-memorised-pages.pdf").ToUtf8();
    int pages = 0;
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        double y = 0;
        s.zoomed.ExportPDFWithMemoSelection(doc, y);
        pages = doc.GetPageCount();
        doc.Close();
    }
    state.counters["pages"] = pages;
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(PageSizeChange)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyStep)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomedKeyStep)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(CursorDrag)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportTenMemorisedPages)->Unit(benchmark::kMillisecond);
