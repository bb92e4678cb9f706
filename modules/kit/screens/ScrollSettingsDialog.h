#pragma once
// An advanced-settings dialog whose parameters sit on scroll bars, driven by a scroll-setting
// table the module's dialog fills: the bars bound at the opening and dragged on the thumb step of
// the program's profile, Default moving them to the default record's values, OK storing them. The
// records are the module's dialog's; nothing is stored before OK, nothing is sent to a device.

#include "common/dialogs/CNTRDialog.h"
#include "modules/kit/screens/ScrollSettingTable.h"

namespace modkit {

class ScrollSettingsDialog : public CNTRDialog {
    DECLARE_DYNAMIC(ScrollSettingsDialog)
public:
    enum : int { IDC_BUTTON_DEFAULT = 13140, ID_DEFAULT_COMMAND = 10055 };

    // `defaultCommand`: command 10055 runs Default too.
    ScrollSettingsDialog(UINT templateId, CWnd* parent, bool defaultCommand);
    ~ScrollSettingsDialog() override;

    // The drag step, [Settings] "Increment" of the program's profile, read at every opening; 0
    // or garbage reads as 10.
    static int ProfileThumbStep();

    void UpdateStatic(CScrollBar* bar);
    ScrollSettingTable& Bars() { return m_Bars; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnBnClickedButtonDefault();

    // The module's rows, over its records.
    virtual void AddRows(ScrollSettingTable& table) = 0;
    // Before the bars are bound, after Default has moved them, and before OK stores them: the
    // module's controls beside the bars.
    virtual void InitControls() {}
    virtual void DefaultControls() {}
    virtual void StoreControls() {}

    int m_Increment = 10;

private:
    ScrollSettingTable m_Bars;
};

}  // namespace modkit
