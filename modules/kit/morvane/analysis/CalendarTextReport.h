#pragma once
// The Morvane synthesis and usage reports' window over the module's session-calendar base: the
// night calendar of every session (control 951) beside the grouped text report of the selected
// nights (control 952), made at the module's scale and layout in the report font; the whole
// report built calendar first, the view's nights taken only when the refresh flag is set (the
// calendar refilled first when the data changed since), the calendar's double click and selection
// mapped, the view repainted under the transparent text, and the PDF part: the calendar, a page,
// then the text; or, for a usage report, the text alone (and in Japanese its group captions and
// titles in the normal style too).

#include <functional>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/reports/CPDFDocument.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/TextReportFrame.h"

namespace modkit::morvane {

template <class Base>
class CalendarTextReport : public Base {
public:
    using View = typename Base::View;
    using ItemContext = TextReportContext<View>;

    void UpdateReport() override {
        Base::Build(
            Base::BuildOrder::CalendarThenItems, [this] { BuildCalendar(); }, [this] { BuildItems(); });
    }
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        if (!this->m_bStale) return;
        this->m_bStale = false;
        // The calendar is filled when the report is first shown; the sessions of data handed over
        // since would otherwise never reach it.
        if (this->IsCalendarOutdated()) BuildCalendar();
        std::vector<CMyOleDateTime> dates;
        for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
        if (m_Panes.Calendar().GetSafeHwnd()) m_Panes.Calendar().SelectItems(dates, 1);
        BuildItems();
    }
    void ExportPDF(CPDFDocument& doc, double& y) override {
        if (!doc.GetPDFAPI()) return;
        if (!m_bUsageReport) {
            m_Panes.Calendar().ExportPDF(&doc);
            doc.AddPages(1);
        }
        m_Panes.Report().ExportPDF(doc, y, false);
    }
    using Base::ExportPDF;
    // Refills the night calendar from the data's sessions.
    virtual void BuildCalendar() { this->FillSessionCalendar(m_Panes.Calendar()); }
    // Rebuilds the groups and items of the text report.
    virtual void BuildItems() = 0;
    void UpdateCalendar() { BuildCalendar(); }
    void UpdateItems() { BuildItems(); }

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

protected:
    CalendarTextReport(View* owner, UINT id, const CalendarScale& scale, PanesLayout layout)
        : Base(owner), m_scale(scale), m_layout(layout) {
        this->m_nCtrlID = id;
        this->MapNotify(graphs::NM_NC_DBLCLK, CalendarReportPanes::kIdCalendar, &CalendarTextReport::OnDblClk);
        this->MapNotify(graphs::NM_NC_SELCHANGE, CalendarReportPanes::kIdCalendar, &CalendarTextReport::OnSelChanged);
        this->MapMessage(UM_REPORT_ERASEBKGND, &CalendarTextReport::OnReportErase);
    }
    // A usage report: its PDF part is the text alone.
    void SetUsageReport() { m_bUsageReport = true; }

    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1 || !this->m_pOwner) return -1;
        CString font;
        this->GetReportFontName(font);
        if (!m_Panes.Create(this, cs->cx, cs->cy, font, this->m_wLanguage, CalendarReportPanes::kIdReport, m_scale,
                            m_layout))
            return -1;
        if (m_bUsageReport && this->m_wLanguage == kJapanese) {
            m_Panes.Report().SetGroupProperties(TXT_FONT_NORMAL);
            m_Panes.Report().SetTitleProperties(TXT_FONT_NORMAL);
        }
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.Layout(cx, cy);
    }
    // The text report in the kit's frame under `title`, its groups built by `groups`.
    void BuildText(UINT title, const std::function<void(ItemContext&)>& groups) {
        CString font;
        this->GetReportFontName(font);
        BuildTextReport(m_Panes, this->m_pOwner, this, title, font, this->m_wLanguage, groups);
    }

    CalendarReportPanes m_Panes;

private:
    static constexpr LANGID kJapanese = 1041;

    void OnDblClk(NMHDR* notification, LRESULT* result) { this->OnSessionCalendarDblClk(notification, result); }
    void OnSelChanged(NMHDR* notification, LRESULT* result) {
        if (this->OnSessionCalendarSelChanged(m_Panes.Calendar(), notification, result)) BuildItems();
    }
    LRESULT OnReportErase(WPARAM wParam, LPARAM) { return CalendarReportPanes::EraseInView(this->m_pOwner, wParam); }

    CalendarScale m_scale;
    PanesLayout m_layout;
    bool m_bUsageReport = false;
};

}  // namespace modkit::morvane
