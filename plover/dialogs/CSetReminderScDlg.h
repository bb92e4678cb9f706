/*
 * Keeps the reminders in one array and gives the caller named accessors to it. The caller sets
 * periods and changed flags, runs the dialog, then reads both back.
 */
#pragma once
// The four maintenance reminders (filter, mask, service, memory card): for each, whether it is
// to be written (Unchanged / New setting), whether it is active, and its period of 1 to 60
// months (0: no reminder). The caller writes the reminders marked changed.

#include "common/dialogs/CNTRDialog.h"

class CSetReminderScDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetReminderScDlg)
public:
    static constexpr UINT kTemplate = 13022;

    explicit CSetReminderScDlg(CWnd* parent = nullptr);
    ~CSetReminderScDlg() override;

    // The setters belong before the dialog opens: OnInitDialog copies the values into the
    // controls, and a later call would not refresh them.
    void SetReminderFilter(BYTE months) { m_reminders[kFilter].period = months; }
    void SetReminderMask(BYTE months) { m_reminders[kMask].period = months; }
    void SetReminderService(BYTE months) { m_reminders[kService].period = months; }
    void SetReminderMemoryCard(BYTE months) { m_reminders[kMemoryCard].period = months; }
    void SetFilterModified() { m_reminders[kFilter].changed = true; }
    void SetMaskModified() { m_reminders[kMask].changed = true; }
    void SetServiceModified() { m_reminders[kService].changed = true; }
    void SetMemoryCardModified() { m_reminders[kMemoryCard].changed = true; }
    BYTE GetFilterSet() const { return m_reminders[kFilter].period; }
    BYTE GetMaskSet() const { return m_reminders[kMask].period; }
    BYTE GetServiceSet() const { return m_reminders[kService].period; }
    BYTE GetMemoryCardSet() const { return m_reminders[kMemoryCard].period; }
    bool IsFilterModified() const { return m_reminders[kFilter].changed; }
    bool IsMaskModified() const { return m_reminders[kMask].changed; }
    bool IsServiceModified() const { return m_reminders[kService].changed; }
    bool IsMemoryCardModified() const { return m_reminders[kMemoryCard].changed; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // These values index both arrays and the rows of kReminderControls, so the order must match
    // that table.
    enum { kFilter, kMask, kService, kMemoryCard, kCount };
    struct Reminder {
        BYTE period = 0;
        bool changed = false;
        // The text and the active state below are working values of the dialog, set from the
        // period at opening and read again from the controls in OnOK.
        CString monthsText;
        int active = BST_UNCHECKED;
    };

    void OnListChanged(UINT listId);
    void OnCheckClicked(UINT checkId);
    void EnablePeriod(int reminder, bool enable);

    Reminder m_reminders[kCount];
    // Filled in OnInitDialog and copied back by OnCancel.
    Reminder m_atOpening[kCount];
};
