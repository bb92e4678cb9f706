#pragma once
// The scroll bars of an advanced-settings dialog, driven by a table: each row binds one bar and
// its value label to one setting of the dialog's record, with its range, its arrow step, how the
// setting reads as a position and back, and the label written for a position. The dialog keeps
// the records; the table moves values between them and the bars.

#include <deque>
#include <functional>

#include "modules/kit/screens/ScrollSetting.h"
#include "platform/core/CString.h"

namespace modkit {

struct ScrollSettingRow {
    int labelId = 0;
    int barId = 0;
    int minimum = 0;
    int maximum = 0;
    int page = 1;
    // The position the edited record's value stands for, and the default record's.
    std::function<int()> position;
    std::function<int()> defaultPosition;
    // Stores a position into the edited record.
    std::function<void(int)> store;
    // The value label for a position.
    std::function<CString(int)> label;
};

class ScrollSettingTable {
public:
    void Add(ScrollSettingRow row);
    void Clear() { m_rows.clear(); }
    int GetCount() const { return static_cast<int>(m_rows.size()); }

    // Binds every row's controls on `dialog` and sets them from the edited record. A row whose
    // bar is missing from the template is left out of every later step.
    void Init(CWnd& dialog);
    // Moves the bar as a scroll action asks (thumb on multiples of `thumbStep`) and rewrites its
    // label; false when the bar is none of the table's.
    bool OnHScroll(CScrollBar* bar, UINT code, UINT thumb, int thumbStep);
    void UpdateStatic(CScrollBar* bar);
    // Every bar to its default position, labels rewritten; the edited record is left alone.
    void Default();
    // Every bar's position into the edited record.
    void Store();

    // The row's bar, or null (tests and the dialog's own rules).
    CScrollBar* Bar(int barId);
    CStatic* Label(int barId);

private:
    struct Entry {
        ScrollSettingRow row;
        CScrollBar bar;
        CStatic label;
        bool bound = false;
    };
    Entry* Find(const CScrollBar* bar);
    void WriteLabel(Entry& e);

    std::deque<Entry> m_rows;
};

}  // namespace modkit
