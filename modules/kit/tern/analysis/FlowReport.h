#pragma once
// The high-resolution flow report of a Tern analysis view, on the flow panes (FlowReportPanes):
// the flow sessions within the data's period walked into the panes with the minutes of the
// therapy session each belongs to (a mark where a night begins), the nights the flow covers
// selected on the view's compliance graph (disabled while the report is shown), the panes' keys
// and wheel turns, the time position shared with the waveform report, its print button, the file
// name of a printed window and the report's part of a PDF document. A module's report gives its
// channels, its sample table and how a session's minute fills it.
//
// `Base` is the module's report base (ReportChildWndFor<its view>), `Session` the module's session
// class; the view gives GetData (with RunFlowHRInterpreter, GetFlowHR, GetFilterBounds and
// GetSession at a date), GetComplianceGraph, ReadSelectionFromGraph, UpdateSelectionParameters,
// GetCurrentGraphPos, SetCurrentGraphPos and the selection sources of the report output.

#include <utility>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/reports/CPDFOptions.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "modules/kit/tern/analysis/FlowReportPanes.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "plover/flow/CTernFlowHRInterpreter.h"
#include "plover/panes/PaneResourceIds.h"

namespace modkit::tern {

struct FlowReportOptions {
    UINT controlId = 968;
    // The command that shows the waveform report.
    UINT cmdShowWaveForms = 964;
    // The overview's signal names.
    std::vector<UINT> signalTexts;
};

template <class Base, class Session>
class FlowReport : public Base {
public:
    using Owner = typename Base::OwnerView;
    // The session mark of a session that begins a night.
    static constexpr UINT kNightChange = CWaveFormChannel::kChangeMarker;

    FlowReport(Owner* owner, FlowReportOptions options) : Base(owner), m_options(std::move(options)) {
        this->m_nCtrlID = m_options.controlId;
        this->m_nLeftMargin = 0;
        this->m_nRightMargin = 0;
        this->MapCommand(plover::panes::ID_WF_DISPLAY_MOVED, &FlowReport::OnDisplayMoved);
        this->MapCommand(plover::panes::IDC_WF_FLOW_REPORT, &FlowReport::OnShowWaveFormsReport);
        this->MapMessage(UM_ACTION_EDITION_WAVEFORM, &FlowReport::OnPrintWaveForms);
        this->MapMessage(UM_REPORT_UPDATE, &FlowReport::OnReportUpdate);
        if (this->m_pOwner)
            this->m_pOwner->SetSelectionNameSource(true, {this,
                                                          [this] {
                                                              CString name;
                                                              GetPeriodName(name);
                                                              return name;
                                                          },
                                                          [this] { return m_Panes.Flow().HasReportSelection(); }});
    }
    ~FlowReport() override {
        if (this->m_pOwner) this->m_pOwner->ClearSelectionNameSource(true, this);
    }

    // The content is made when the window is: nothing to rebuild here.
    void UpdateReport() override {}
    // The nights are the flow's own, whatever the argument.
    void SelectDates(const CArray<CMyOleDateTime>&) override {
        if (!this->m_bStale || !this->m_pOwner) return;
        CCalendarGraph& graph = this->m_pOwner->GetComplianceGraph();
        const int countBefore = graph.GetSelectedCount();
        CMyOleDateTime firstBefore, lastBefore;
        graph.GetFirstSelectedItem(firstBefore);
        graph.GetLastSelectedItem(lastBefore);

        CMyOleDateTime start, end;
        auto* data = this->m_pOwner->GetData();
        const FlowShownRange range{m_nFirstShown, m_nLastShown};
        if (!data || !FlowNightSpan(data->GetFlowHR(), range, start, end)) {
            graph.SelectItems(std::vector<CMyOleDateTime>());
        } else {
            graph.SelectItems(start, end, 1);
            if (graph.GetSafeHwnd()) graph.EnableWindow(FALSE);
        }
        // The view's nights are the graph's, also when none is left.
        this->m_pOwner->ReadSelectionFromGraph();

        CMyOleDateTime firstAfter, lastAfter;
        graph.GetFirstSelectedItem(firstAfter);
        graph.GetLastSelectedItem(lastAfter);
        if (graph.GetSelectedCount() != countBefore || firstAfter != firstBefore || lastAfter != lastBefore)
            this->m_pOwner->UpdateSelectionParameters();
        this->m_bStale = false;
    }
    // The flow pane, for any item type.
    void ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override {
        m_Panes.ExportPDF(doc, y, from, to, periodMode, GetPDFOptions().FL_SCALE);
    }
    bool DrawReport(CDC*) override {
        this->PostMessage(UM_REPORT_UPDATE, 0, 0);
        return true;
    }

    // The flow sessions within the data's period, each with its therapy session's minutes.
    void BuildItems() {
        m_Panes.Clear();
        m_nFirstShown = -1;
        m_nLastShown = -1;
        auto* data = this->m_pOwner ? this->m_pOwner->GetData() : nullptr;
        if (!data) return;
        // Interpreted once per data object; without a buffer there are no flow sessions.
        data->RunFlowHRInterpreter();
        const CTernFlowHRInterpreter& flow = data->GetFlowHR();
        CMyOleDateTime from, to;
        const bool filtered = data->GetFilterBounds(from, to);
        const FlowShownRange range = ShownFlowSessions(flow, filtered, from, to);
        m_nFirstShown = range.first;
        m_nLastShown = range.last;
        if (range.Empty()) return;

        FlowSampleTable table = MakeTable();
        INT_PTR total = 0;
        for (int j = range.first; j <= range.last; ++j) total += flow.GetSessionAt(j)->GetValueCount();
        table.Reserve(total);

        CMyOleDateTime previousNight;
        bool first = true;
        for (int j = range.first; j <= range.last; ++j) {
            const CTernFlowSessionInterpreter& samples = *flow.GetSessionAt(j);
            const auto* session = dynamic_cast<const Session*>(data->GetSession(samples.GetDateTime()));
            if (!session) continue;
            const CMyOleDateTime night = session->GetNCDate();
            UINT mark = session->GetNumber();
            if (first || night != previousNight) mark |= kNightChange;
            first = false;
            previousNight = night;
            table.Append(samples, mark, [this, session](int minute, std::vector<UINT>& values) {
                ReadMinute(*session, minute, values);
            });
        }
        m_Panes.Fill(table);
    }
    void UpdateGraphs() { m_Panes.UpdateGraphs(); }

    // The waveform print: the flow pane's displayed window on the page the view prepared.
    void MakePDF(CPDFDocument& doc) { m_Panes.MakePDF(doc); }
    // The period text of the waveform print's file name.
    void GetPeriodName(CString& out) { m_Panes.GetPeriodName(out); }
    // The view holds another data object: the panes are filled again from it.
    void DataReplaced() {
        if (this->GetSafeHwnd()) BuildItems();
    }

    int GetFirstShownSession() const { return m_nFirstShown; }
    int GetLastShownSession() const { return m_nLastShown; }
    CZoomedBarTitledWaveForm& GetFlowPane() { return m_Panes.Flow(); }
    CTabloidBarTitledWaveForm& GetOverviewPane() { return m_Panes.Overview(); }

protected:
    // --- what the module gives ---
    // The panes' channels, added before the panes are made (the legend font is there).
    virtual void AddChannels() = 0;
    // The table the flow sessions are walked into.
    virtual FlowSampleTable MakeTable() const = 0;
    // The table's values of one minute of a session.
    virtual void ReadMinute(const Session& session, int minute, std::vector<UINT>& values) const = 0;

    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1) return -1;
        m_Panes.MakeLegendFont();
        m_Panes.SetTitles();
        AddChannels();
        std::vector<CString> names;
        for (UINT text : m_options.signalTexts) names.push_back(LoadText(text));
        if (!m_Panes.Create(this, cs->cx, cs->cy, names)) return -1;
        BuildItems();
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.Layout(cx, cy);
    }
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override {
        m_Panes.OnKeyDown(key, repeatCount, flags);
        Base::OnKeyDown(key, repeatCount, flags);
    }
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override {
        m_Panes.OnKeyUp(key, repeatCount, flags);
        Base::OnKeyUp(key, repeatCount, flags);
    }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override {
        return m_Panes.OnMouseWheel(flags, delta, screenPoint);
    }

    FlowReportPanes m_Panes;

private:
    void OnDisplayMoved() { UpdateGraphs(); }
    void OnShowWaveFormsReport() {
        if (!this->m_pOwner) return;
        if (m_Panes.HasSamples()) this->m_pOwner->SetCurrentGraphPos(m_Panes.CursorTime());
        this->m_pOwner->SendMessage(WM_COMMAND, m_options.cmdShowWaveForms, 0);
    }
    LRESULT OnPrintWaveForms(WPARAM, LPARAM) {
        if (this->m_pOwner) this->m_pOwner->SendMessage(UM_ACTION_EDITION_WAVEFORM, 1, 0);
        return 0;
    }
    LRESULT OnReportUpdate(WPARAM, LPARAM) {
        if (!this->m_pOwner || !m_Panes.HasSamples()) return 0;
        CMyOleDateTime position;
        this->m_pOwner->GetCurrentGraphPos(position);
        m_Panes.TakeSharedPosition(position);
        this->m_pOwner->SetCurrentGraphPos(position);
        return 0;
    }

    FlowReportOptions m_options;
    int m_nFirstShown = -1;
    int m_nLastShown = -1;
};

}  // namespace modkit::tern
