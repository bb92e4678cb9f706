#pragma once
// The full detail of one stored session of the Morvane auto-CPAP devices, opened from a report's
// night calendar: its number, start and durations, compliance, pressure and leak means, the
// detected events, the settings in force and three histograms (time at each pressure, mean leak
// and mean pressure per hour). It shows a copy and writes nothing back; OK closes it.

#include <array>

#include "common/controls/MyButton.h"
#include "common/dialogs/CNTRDialog.h"
#include "modules/osprey/data/COspreySession.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

namespace osprey {

class COspreySessionDlg : public CNTRDialog {
    DECLARE_DYNAMIC(COspreySessionDlg)

public:
    static constexpr UINT kTemplate = 10495;
    // The texts bound to static members, in the order they are bound; the settings' group box
    // (10499) is bound to a button, the kind it is.
    static constexpr int kSettingsGroup = 10499;
    static constexpr std::array<int, 30> kBoundControls = {
        5035,  5037,  5038,  10566, 5039,  5042,  10520, 13005, 10495, 10497, 10498, 10517, 10512, 10518, 10513,
        10514, 10515, 10516, 10521, 10522, 10523, 10524, 10525, 10500, 10527, 10528, 10529, 10530, 10531, 10532};

    COspreySessionDlg(const COspreySession& session, CWnd* parent);
    ~COspreySessionDlg() override;

    // A copy of the session shown modally over `parent`; what a report's calendar opens.
    static INT_PTR ShowModal(const COspreySession& session, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override { return CNTRDialog::OnCtlColor(dc, control, kind); }

    COspreySession m_session;
    MyButton m_btnOK;
    std::array<CStatic, kBoundControls.size()> m_statics;
    CButton m_settingsGroup;
    CFont m_fontTitle;
    CFont m_fontBoldDlg;
    CFont m_fontSmall;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void FillSettings();
    void Hide(std::initializer_list<int> ids);
};

}  // namespace osprey
