#pragma once
// The reports of an analysis view as one table, a row per report: its kind, the task-bar button
// that shows it, the print items it writes (with their template keys and default flags), what the
// view does with it besides showing it, and how it is made. The view's slots, its buttons, the
// print items it offers, the template keys, the report of a print item and the lists of reports
// marked stale or hidden are all read from the table, so that they cannot disagree; the set also
// keeps which report is shown.
//
// A row without a maker stands for what the view prints itself (the patient page and the notes).

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/reports/PrintItem.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"

namespace modkit {

// A print item as a template of the main settings file names it.
struct PrintItemKey {
    PRINT_ITEM_TYPE type;
    const char16_t* key;
    int defaultFlag;  // in the default template
};

// What a view does with a report besides showing it.
enum ReportRole : unsigned {
    kStaleOnNewData = 1u << 0,     // marked stale when the frame hands new data
    kHiddenOnNewNights = 1u << 1,  // hidden while the compliance graph is built again
    kStaleOnSelection = 1u << 2,   // marked stale when the selection's results are recomputed
    kStaleOnCriteria = 1u << 3,    // marked stale when the compliance criteria were changed
};

template <class Owner, class Report>
struct ReportRow {
    int kind = 0;      // the module's report kind; 0 for the view's own items
    UINT command = 0;  // the task-bar button that shows it; 0 none
    std::vector<PrintItemKey> items;
    unsigned roles = 0;
    int keyOrder = 0;  // takes the view's keys and wheel turns: 1 first, 2 second ...; 0 not
    std::function<std::unique_ptr<Report>(Owner*)> make;
};

template <class Owner, class Report>
class ReportSet {
public:
    using Row = ReportRow<Owner, Report>;

    // Every report of the table made, in the table's order (their windows are made on first show).
    ReportSet(std::vector<Row> rows, Owner* owner) : m_rows(std::move(rows)) {
        m_reports.resize(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].make) m_reports[i] = m_rows[i].make(owner);
    }
    ReportSet(const ReportSet&) = delete;
    ReportSet& operator=(const ReportSet&) = delete;
    ~ReportSet() { DestroyAll(); }

    const std::vector<Row>& Rows() const { return m_rows; }

    // The report of a kind; none for a kind without one.
    Report* Get(int kind) const {
        const int i = RowOf(kind);
        return i < 0 ? nullptr : m_reports[static_cast<std::size_t>(i)].get();
    }
    // Puts a report into the slot of its kind (the set owns it from then on); a kind the table
    // does not list is refused.
    bool Install(int kind, std::unique_ptr<Report> report) {
        const int i = RowOf(kind);
        if (i < 0) return false;
        std::unique_ptr<Report>& slot = m_reports[static_cast<std::size_t>(i)];
        if (slot && slot.get() == m_current) m_current = nullptr;
        if (slot && slot->GetSafeHwnd()) slot->DestroyWindow();
        slot = std::move(report);
        return true;
    }
    // Every report's window destroyed and the object deleted, in the table's order.
    void DestroyAll() {
        m_current = nullptr;
        for (std::unique_ptr<Report>& slot : m_reports) {
            if (slot && slot->GetSafeHwnd()) slot->DestroyWindow();
            slot.reset();
        }
    }

    // The kind a task-bar button shows; 0 for none.
    int KindOfCommand(UINT command) const {
        for (const Row& row : m_rows)
            if (row.kind != 0 && row.command != 0 && row.command == command) return row.kind;
        return 0;
    }
    // The kind whose report writes a print item; 0 for the view's own items and unknown ones.
    int KindOfItem(int type) const {
        for (const Row& row : m_rows)
            for (const PrintItemKey& key : row.items)
                if (key.type == type) return row.kind;
        return 0;
    }
    // The template keys in their canonical order, that of the item types.
    std::vector<PrintItemKey> TemplateKeys() const {
        std::vector<PrintItemKey> keys;
        for (const Row& row : m_rows) keys.insert(keys.end(), row.items.begin(), row.items.end());
        std::stable_sort(keys.begin(), keys.end(),
                         [](const PrintItemKey& a, const PrintItemKey& b) { return a.type < b.type; });
        return keys;
    }
    // The items the report-choice dialog offers, each enabled, in the canonical order.
    std::vector<STRUCT_PRINT_ITEM> OfferedItems() const {
        std::vector<STRUCT_PRINT_ITEM> offered;
        for (const PrintItemKey& key : TemplateKeys()) offered.push_back({key.type, 1, CString()});
        return offered;
    }

    // The reports with a role, in the table's order.
    std::vector<Report*> With(unsigned role) const {
        std::vector<Report*> out;
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if ((m_rows[i].roles & role) != 0 && m_reports[i]) out.push_back(m_reports[i].get());
        return out;
    }
    void MarkStale(unsigned role) const {
        for (Report* report : With(role)) report->SetDataChanged();
    }
    // The reports that take the view's keys and wheel turns, in the order they get them.
    std::vector<Report*> TakingKeys() const {
        std::vector<std::pair<int, Report*>> ordered;
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].keyOrder > 0 && m_reports[i]) ordered.emplace_back(m_rows[i].keyOrder, m_reports[i].get());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Report*> out;
        for (const auto& entry : ordered) out.push_back(entry.second);
        return out;
    }

    // --- the report shown ---
    Report* Current() const { return m_current; }
    int CurrentKind() const { return m_currentKind; }

    // show 1: the report of the kind made on its first showing (window, then a full build), given
    // the selected nights, shown in `area` and made current; show 0: hidden. Nothing for a kind
    // without a report, or another value of show.
    void Show(int kind, int show, const CRect& area, const CArray<CMyOleDateTime>& nights) {
        Report* report = Get(kind);
        if (!report) return;
        if (show == 1) {
            if (!report->GetSafeHwnd()) {
                // A window that could not be made shows nothing; the report is driven all the same.
                report->Create(area);
                report->UpdateReport();
            }
            report->SelectDates(nights);
            if (report->GetSafeHwnd()) report->ShowWindow(SW_SHOW);
            m_current = report;
            report->MoveWithMargins(area);
        } else if (show == 0) {
            if (report->GetSafeHwnd()) report->ShowWindow(SW_HIDE);
        }
    }
    // A kind other than the current one (or any with `force`): the current report hidden, the
    // kind made current and shown. A kind without a report shows nothing: no report is current
    // then, so that nothing hidden goes on taking the selection or printing in its place.
    void Switch(int kind, bool force, const CRect& area, const CArray<CMyOleDateTime>& nights) {
        if (kind == m_currentKind && !force) return;
        Show(m_currentKind, 0, area, nights);
        m_currentKind = kind;
        m_current = nullptr;
        Show(m_currentKind, 1, area, nights);
    }

private:
    int RowOf(int kind) const {
        if (kind == 0) return -1;
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].kind == kind && m_rows[i].make) return static_cast<int>(i);
        return -1;
    }

    std::vector<Row> m_rows;
    std::vector<std::unique_ptr<Report>> m_reports;
    Report* m_current = nullptr;
    int m_currentKind = 0;
};

}  // namespace modkit
