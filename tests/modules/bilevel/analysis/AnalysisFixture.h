#pragma once
// What the bilevel analysis view's tests share: the frame fixture of the analysis tests made with
// this module's view, a report on the module's report base that records how the view drives it,
// and data handed as the frame's document.

#include <map>
#include <memory>
#include <vector>

#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "platform/ui/CDC.h"
#include "tests/modules/bilevel/analysis/BilevelNights.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"

namespace bilevel::test {

// A report that records how the view drives it; it takes the nights only while its refresh flag
// is set, as the content reports do.
class ProbeReport : public CBilevelReportChildWnd {
public:
    using CBilevelReportChildWnd::CBilevelReportChildWnd;
    void UpdateReport() override {
        ++updates;
        m_bStale = false;
    }
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        ++selects;
        if (IsRefreshPending()) {
            ++rebuilds;
            m_bStale = false;
        }
        lastNights = static_cast<int>(nights.GetSize());
        lockedWhenSelected = GetOwner() && GetOwner()->IsSelectionLocked();
    }
    void ExportPDF(CPDFDocument&, double&) override {}
    bool DrawReport(CDC* dc) override {
        ++draws;
        CRect r;
        GetClientRect(&r);
        r.DeflateRect(0, 0, 2, 2);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        dc->Draw3dRect(&r, RGB(160, 160, 160), RGB(160, 160, 160));
        return true;
    }
    // The user's choice on the report's own calendar.
    bool ChooseOnCalendar(const std::vector<CMyOleDateTime>& nights) { return HandOverSelection(nights); }
    void SetId(UINT id) { m_nCtrlID = id; }
    void TakeEraseBackground() { MapReportEraseBkgnd(); }

    int updates = 0;
    int selects = 0;
    int rebuilds = 0;
    int draws = 0;
    int lastNights = -1;
    bool lockedWhenSelected = false;
};

inline constexpr int kKinds[] = {AR_GLOBAL_INFO, AR_SETTINGS,         AR_SYNTHESIS,
                                 AR_COMPLIANCE,  AR_RESPIRATORY_RATE, AR_WAVEFORMS};

class BilevelViewTest : public analysis_test::ViewTestOf<CBilevelAnalysis> {
protected:
    explicit BilevelViewTest(int width = 1000, int height = 700, bool makeAtOnce = true)
        : ViewTestOf(width, height, makeAtOnce) {}

    std::map<int, ProbeReport*> InstallProbes() {
        std::map<int, ProbeReport*> probes;
        for (int kind : kKinds) {
            auto probe = std::make_unique<ProbeReport>(&View());
            probes[kind] = probe.get();
            View().InstallReport(kind, std::move(probe));
        }
        return probes;
    }
    // Data of these sessions, handed by the frame as the document's.
    CBilevelData* Give(const std::vector<SessionPlan>& sessions, DeviceType model = MORVANE_MAPLE) {
        return GiveData(NewData(sessions, model));
    }
    CBilevelData* GiveData(std::unique_ptr<CBilevelData> data) {
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(frame->patient));
        driver.Pump();
        return dynamic_cast<CBilevelData*>(frame->document.get());
    }
};

}  // namespace bilevel::test
