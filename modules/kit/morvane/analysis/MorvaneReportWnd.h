#pragma once
// The base of the Morvane modules' report windows (Osprey, Bilevel): the kit's report window made
// in the whole of the view's report area (no margins), its interface language read when the
// window is made and written back when the settings file holds none, two soft gradient edges
// painted before the report draws, and the operations through which the view drives every report,
// in the order every report keeps them. It carries the two flags of the night-selection handshake
// with the view: "selection changed" (the next SelectNights applies the view's nights) and
// "propagating" (the report itself is handing a selection of its own calendar to the view).

#include <functional>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/analysis/ReportChildWnd.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

class CPDFDocument;
class CDC;
class CNightCalendar;

namespace modkit::morvane {

class MorvaneAnalysisView;

// A session as the reports' night calendars show it: a bar for each hour of it, the last ending
// with it, valued by the module for that hour (hours past the module's table take its last), with
// its tip (on its last bar too unless the module says not); and the settings changes marked at
// its start.
struct CalendarSession {
    CMyOleDateTime start;
    CMyOleDateTimeSpan duration;
    CString tooltip;
    bool tipOnLastBar = true;
    std::function<double(int hour)> hourValue;
    int hourCount = 24;
    int settingsMarks = 0;
};

// [UI] "Lang" of the main settings file; when it holds none (or 0), `current` is written there and
// kept.
LANGID ReadInterfaceLanguage(LANGID current);

class MorvaneReportWnd : public ReportChildWnd {
public:
    // The language a report has until it reads the settings file: the program's own, US English.
    static constexpr LANGID kDefaultLanguage = 1033;

    explicit MorvaneReportWnd(MorvaneAnalysisView* owner);
    ~MorvaneReportWnd() override = default;

    // --- the operations the view drives, in their order ---
    using ReportChildWnd::Create;
    // The window in the owner's report area, hidden; non-zero when it exists.
    virtual int Create();
    virtual void SetSelectionChanged() { m_bStale = true; }
    // UpdateReport: the report's contents from the view's data and selection (ReportChildWnd's).
    // The view's selected nights.
    virtual void SelectNights(const CArray<CMyOleDateTime>& nights) = 0;
    // The report into the document from `y`, which is left below it.
    virtual void ExportPDF(CPDFDocument& doc, double& y) = 0;
    virtual bool Draw(CDC* dc);

    bool IsSelectionChanged() const { return m_bStale; }
    bool IsPropagating() const { return m_bPropagating; }
    MorvaneAnalysisView* GetView() const { return m_pView; }

    // The kit's interface, mapped onto the operations above.
    void SetDataChanged() override { SetSelectionChanged(); }
    void SelectDates(const CArray<CMyOleDateTime>& nights) override { SelectNights(nights); }
    void ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime&, const CMyOleDateTime&, int) override {
        ExportPDF(doc, y);
    }
    bool DrawReport(CDC* dc) override { return Draw(dc); }

protected:
    // The two orders in which a report builds itself under the wait cursor: its calendar then its
    // items (synthesis, compliance, pressure), or the reverse (settings, global information).
    enum class BuildOrder { CalendarThenItems, ItemsThenCalendar };
    static void Build(BuildOrder order, const std::function<void()>& calendar, const std::function<void()>& items);

    // The user chose `selected` on the report's own calendar: the view takes them; unless they are
    // the same single night as before, the view recomputes its selection's figures, the report
    // clears its own flag and, marked as propagating, puts them on the view's compliance graph
    // (unless the view is handing a selection over itself). True when the report is to rebuild
    // its items.
    bool HandOverSelection(const std::vector<CMyOleDateTime>& selected);
    // The sessions' bars and marks added to the (emptied) calendar, which is drawn at once and
    // shows `selected` as the selected nights.
    static void FillNightCalendar(CNightCalendar& calendar, const std::vector<CalendarSession>& sessions,
                                  const CArray<CMyOleDateTime>& selected);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;

    MorvaneAnalysisView* m_pView;
    bool m_bPropagating = false;
};

}  // namespace modkit::morvane
