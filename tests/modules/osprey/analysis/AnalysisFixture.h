#pragma once
// What the Osprey analysis view's tests share: the frame fixture of the analysis tests made with
// this module's view, a report that records how the view drives it, and data handed as the
// frame's document.

#include <map>
#include <memory>
#include <vector>

#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "platform/ui/CDC.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"
#include "tests/modules/osprey/analysis/OspreyNights.h"

namespace osprey::test {

// A report that records how the view drives it; it takes the nights only while its
// selection-changed flag is set, as the content reports do.
class ProbeReport : public COspreyReportChildWnd {
public:
    using COspreyReportChildWnd::COspreyReportChildWnd;
    void UpdateReport() override {
        ++updates;
        m_bStale = false;
    }
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        ++selects;
        if (m_bStale) {
            ++rebuilds;
            m_bStale = false;
        }
        lastNights = static_cast<int>(nights.GetSize());
        lockedWhenSelected = GetOwner() && GetOwner()->IsSelectionLocked();
    }
    void ExportPDF(CPDFDocument&, double&) override {}
    bool Draw(CDC* dc) override {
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

    int updates = 0;
    int selects = 0;
    int rebuilds = 0;
    int draws = 0;
    int lastNights = -1;
    bool lockedWhenSelected = false;
};

class OspreyViewTest : public analysis_test::ViewTestOf<COspreyAnalysis> {
protected:
    explicit OspreyViewTest(int width = 1000, int height = 700, bool makeAtOnce = true)
        : ViewTestOf(width, height, makeAtOnce) {}

    std::map<int, ProbeReport*> InstallProbes() {
        std::map<int, ProbeReport*> probes;
        for (int kind = AR_GLOBAL_INFO; kind <= AR_WAVEFORMS; ++kind) {
            auto probe = std::make_unique<ProbeReport>(&View());
            probes[kind] = probe.get();
            View().InstallReport(kind, std::move(probe));
        }
        return probes;
    }
    // Data of these sessions, handed by the frame as the document's.
    COspreyData* Give(const std::vector<SessionPlan>& sessions) { return GiveData(NewData(sessions)); }
    COspreyData* GiveData(std::unique_ptr<COspreyData> data) {
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(frame->patient));
        driver.Pump();
        return dynamic_cast<COspreyData*>(frame->document.get());
    }
};

}  // namespace osprey::test
