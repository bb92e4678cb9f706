#pragma once
// The full detail of one therapy session of the Morvane bilevel devices, opened from a report's
// night calendar: its number, start and durations, compliance, the mean rate, I/E share and leak,
// the detected events with their index per hour of use, the settings in force (by their mode, and
// on a MapleST with the backup frequency and I:E ratio), and four histograms (three but on a
// MapleST). It shows a copy and writes nothing back; OK closes it.

#include "common/controls/MyButton.h"
#include "common/dialogs/CNTRDialog.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

namespace bilevel {

class CBilevelSessionDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CBilevelSessionDlg)

public:
    static constexpr UINT kTemplate = 9064;

    CBilevelSessionDlg(const CBilevelSession& session, CWnd* parent);
    ~CBilevelSessionDlg() override;

    // A copy of the session shown modally over `parent`; what a report's calendar opens.
    static INT_PTR ShowModal(const CBilevelSession& session, CWnd* parent);
    // "%d [%.01f]": a count and its index per hour of `usage`, "%d [0.0]" without use.
    static CString CountAndIndex(unsigned count, const CMyOleDateTimeSpan& usage);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override { return CNTRDialog::OnCtlColor(dc, control, kind); }
    // The control's text, in the value font.
    void SetValueText(int id, const CString& text);

    CBilevelSession m_session;
    MyButton m_btnOK;
    CStatic m_dateCtrl;
    CFont m_fontCaption;
    CFont m_fontValue;
    CFont m_fontSmall;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

}  // namespace bilevel
