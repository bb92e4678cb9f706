#pragma once
// The programmed settings sets of a device, shown: the current settings, then each programmed set
// with the date from which it applies, three lines each (mode, ramp, pressures). "Modification"
// opens ConfigSettingsDlg on the current settings and the sets still to come; when that dialog
// ends with OK, its list replaces this one and this dialog ends with IDOK, which tells the device
// view to write the list to the device.

#include <list>
#include <vector>

#include "common/dialogs/CNTRDialog.h"
#include "modules/gannet/screens/ConfigSet.h"
#include "platform/ui/CStatic.h"

namespace gannet {

class CTernAutoData;

class ConfigSetVisuDlg : public CNTRDialog {
    DECLARE_DYNAMIC(ConfigSetVisuDlg)
public:
    // The dialogs have a row for the current settings and four for programmed sets.
    static constexpr int kRows = 5;
    enum : int {
        IDC_ROW_FRAME = 10236,
        IDC_CURRENT_FRAME = 10242,
        IDC_MODE_LINE = 10243,
        IDC_RAMP_LINE = 10248,
        IDC_PRESSURE_LINE = 10253,
        IDC_BUTTON_MODIFICATION = 10277,
    };

    // `data` is the device view's data object (not owned): its current settings, dated with the
    // device's clock, and its default settings.
    ConfigSetVisuDlg(CTernAutoData* data, CWnd* parent);
    ~ConfigSetVisuDlg() override;

    // The three lines of a set.
    static void SetTexts(const CTernAutoSettings& settings, CString& mode, CString& ramp, CString& pressure);

    void UpdateSetsText();

    // Given by the caller before DoModal: the device's number of set slots, and the list in date
    // order with the current settings first. After IDOK the list to write.
    int m_SlotCount = 0;
    std::list<ConfigSet> m_Sets;

protected:
    ConfigSetVisuDlg(UINT templateId, CTernAutoData* data, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnBnClickedButtonModification();
    // The rows that have controls: one per slot, at most kRows.
    int RowCount() const;

    CTernAutoData* m_pData;
    // The template's own controls (a group box or a static, not owned).
    std::vector<CWnd*> m_RowFrames;
    std::vector<CStatic> m_ModeLines;
    std::vector<CStatic> m_RampLines;
    std::vector<CStatic> m_PressureLines;
};

}  // namespace gannet
