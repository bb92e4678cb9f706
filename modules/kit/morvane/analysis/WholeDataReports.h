#pragma once
// The two Morvane reports that speak of the whole data rather than of the selected nights (the
// settings history and the global information of Osprey and Bilevel): the night calendar of every
// session on the left half, a text report on the right, both rebuilt only with new data; the
// selection only moves the calendar's, and a double click on a bar opens that session's detail.
// The settings history lists the settings changes marked in the sessions' minutes with their
// records, the latest first; the global information the device, its counters and periods, the
// patient it names and the patient's notes.
//
// `Base` is the module's session-calendar report base (FillSessionCalendar, IsCalendarOutdated,
// OnSessionCalendarDblClk, OnSessionCalendarSelChanged, its typed m_pOwner). The module's traits:
//
//   static constexpr UINT kControlId;        the report's identifier
//   static constexpr CalendarScale kScale;   what the calendar's bars are valued in
// for the settings history
//   using Data; using Session; using Settings;
//   static std::vector<bool> Marks(const Session&);     whether each recorded minute marks a change
//   static auto Rows(const Settings* record);           a record's rows (caption, text)
//   static constexpr bool kNoRecordIsNoData;            no settings record: "No data available"
// for the global information
//   static UINT ModelName(DeviceType);

#include <vector>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/morvane/analysis/GlobalInfoRows.h"
#include "modules/kit/morvane/analysis/SettingsChanges.h"
#include "platform/core/ResourceChain.h"

namespace modkit::morvane {

struct WholeDataOptions {
    UINT controlId = 0;
    CalendarScale scale = kMorvaneScale;
    // The report window is not made when either pane could not be.
    bool needsPanes = false;
    // The list's erase repaints the view behind it.
    bool eraseInView = false;
};

template <class Base>
class WholeDataReport : public Base {
public:
    static constexpr UINT kIdReport = 984;

    template <class Owner>
    WholeDataReport(Owner* owner, const WholeDataOptions& options) : Base(owner), m_options(options) {
        this->m_nCtrlID = options.controlId;
        this->MapNotify(graphs::NM_NC_DBLCLK, CalendarReportPanes::kIdCalendar, &WholeDataReport::OnCalendarDblClk);
        this->MapNotify(graphs::NM_NC_SELCHANGE, CalendarReportPanes::kIdCalendar,
                        &WholeDataReport::OnNightCalendarSelChanged);
        if (options.eraseInView) this->MapMessage(UM_REPORT_ERASEBKGND, &WholeDataReport::OnReportEraseBkgnd);
    }

    // Under the wait cursor, the calendar then the list.
    void UpdateReport() override {
        this->Build(
            Base::BuildOrder::CalendarThenItems, [this] { BuildCalendar(); }, [this] { BuildItems(); });
    }
    // The nights selected in the calendar every time; the list stays, unless it was made for the
    // data shown before.
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        this->m_bStale = false;
        if (this->IsCalendarOutdated()) UpdateReport();
        std::vector<CMyOleDateTime> dates;
        for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
        if (m_Panes.Calendar().GetSafeHwnd()) m_Panes.Calendar().SelectItems(dates, 1);
    }
    // The list only, from y; nothing without a PDF interface.
    void ExportPDF(CPDFDocument& doc, double& y) override {
        if (!doc.GetPDFAPI()) return;
        m_Panes.Report().ExportPDF(doc, y, false);
    }
    using Base::ExportPDF;

    // Rebuilds the list.
    virtual void BuildItems() = 0;
    // Refills the night calendar from the data's sessions.
    virtual void BuildCalendar() { this->FillSessionCalendar(m_Panes.Calendar()); }

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1 || !this->m_pOwner) return -1;
        CString font;
        this->GetReportFontName(font);
        // Without `needsPanes` a pane that could not be made stays empty and the report is built
        // all the same.
        const bool made = m_Panes.Create(this, cs->cx, cs->cy, font, this->m_wLanguage, kIdReport, m_options.scale,
                                         PanesLayout::MorvaneHalves);
        return made || !m_options.needsPanes ? 0 : -1;
    }
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.Layout(cx, cy);
    }

    CalendarReportPanes m_Panes;

private:
    void OnCalendarDblClk(NMHDR* notification, LRESULT* result) { this->OnSessionCalendarDblClk(notification, result); }
    // What the list says does not follow the selection.
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
        this->OnSessionCalendarSelChanged(m_Panes.Calendar(), notification, result);
    }
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
        return CalendarReportPanes::EraseInView(this->m_pOwner, wParam);
    }

    WholeDataOptions m_options;
};

template <class Base, class Traits>
class SettingsListReport : public WholeDataReport<Base> {
public:
    using Data = typename Traits::Data;
    using Session = typename Traits::Session;
    static constexpr int kMostEntries = kListedMarks + 1;

    template <class Owner>
    explicit SettingsListReport(Owner* owner)
        : WholeDataReport<Base>(owner, {Traits::kControlId, Traits::kScale, true, true}) {}

    // The data's changes with the index of their records, the latest first.
    static std::vector<SettingsChange> CollectChanges(Data& data) {
        std::vector<MarkedSession> sessions;
        for (int i = 0; i < data.GetSessionCount(); ++i) {
            const auto* s = dynamic_cast<const Session*>(data.GetSession(i));
            if (!s) continue;
            sessions.push_back({s->GetDateTime(), Traits::Marks(*s)});
        }
        return CollectSettingsChanges(sessions, data.GetSettingsCount());
    }

    void BuildItems() override {
        CReportWnd& report = this->m_Panes.Report();
        if (!report.GetSafeHwnd()) return;
        const ReportListRebuild rebuild(report, LoadText(2678), &report);
        Data* data = this->m_pOwner ? this->m_pOwner->GetData() : nullptr;
        if (!data || data->GetSessionCount() <= 0 || (Traits::kNoRecordIsNoData && data->GetSettingsCount() <= 0)) {
            report.AddGroup(LoadText(2614));
            return;
        }
        this->m_Panes.InvalidateInView(this->m_pOwner);
        CString font;
        this->GetReportFontName(font);
        CDCTxtBox value;
        value.SetFont(font);
        value.SetFontStyle(this->m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
        value.SetFontColor(CColor(BC_BLACK, CS_RGB));
        CReportWndItem item;
        item.SetTextProperties(&value);
        const auto add = [&](int group, const CString& caption, const CString& text) {
            item.SetCaption(caption);
            item.SetText(text);
            report.AddItemToGroup(group, item);
        };
        bool latest = true;
        for (const SettingsChange& change : CollectChanges(*data)) {
            CString title = change.date.FormatDateTime();
            if (latest) title += u" (" + LoadText(2641) + u" " + u") ";
            latest = false;
            const int g = report.AddGroup(title);
            for (const auto& row : Traits::Rows(data->GetSettings(change.history))) add(g, row.caption, row.text);
        }
        add(report.AddGroup(CString(u" ")), CString(), CString());
    }

private:
    static constexpr LANGID kJapanese = 1041;
};

template <class Base, class Traits>
class GlobalInfoListReport : public WholeDataReport<Base> {
public:
    template <class Owner>
    explicit GlobalInfoListReport(Owner* owner)
        : WholeDataReport<Base>(owner, {Traits::kControlId, Traits::kScale, false, false}) {}

    void BuildItems() override {
        auto* data = this->m_pOwner ? this->m_pOwner->GetData() : nullptr;
        CString font;
        this->GetReportFontName(font);
        BuildGlobalInfo(this->m_Panes.Report(),
                        {data, data ? data->GetInventoryNumber() : CString(),
                         this->m_pOwner ? this->m_pOwner->GetPatient() : nullptr, &Traits::ModelName},
                        font, this->m_wLanguage);
    }
};

}  // namespace modkit::morvane
