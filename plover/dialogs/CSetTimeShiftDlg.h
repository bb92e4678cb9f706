#pragma once
// Picks the time shift of a Tern-platform card's settings: a sign and one of 48 quarter-hour
// steps (00:15 to 12:00), as a signed count of quarter hours.

#include "common/dialogs/CNTRDialog.h"

class CSetTimeShiftDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetTimeShiftDlg)
public:
    static constexpr UINT kTemplate = 13018;
    static constexpr int IDC_TIME_SHIFT_GROUP = 13005;
    static constexpr int IDC_SIGN = 13010;
    static constexpr int IDC_SHIFT = 13013;
    static constexpr int kSteps = 48;

    explicit CSetTimeShiftDlg(CWnd* parent = nullptr);
    ~CSetTimeShiftDlg() override;

    // Quarter hours, -48 to 48; a preset may also be the device's byte form of a negative shift
    // (208 to 255 for -48 to -1).
    void SetTimeShift(int value) { m_TimeShift = value; }
    int GetTimeShift() const { return m_TimeShift; }

    int m_TimeShift = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
