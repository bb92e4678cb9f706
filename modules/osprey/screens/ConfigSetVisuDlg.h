#pragma once
// The programmed settings sets of a device, shown: the current settings, then each programmed set
// with the date from which it applies, three lines each (mode, ramp, pressures). "Modification"
// opens ConfigSettingsDlg on the current settings and the sets still to come; when that dialog
// ends with OK, its list replaces this one and this dialog ends with IDOK, which tells the device
// view to write the list to the device.

#include "modules/kit/screens/ProgrammedSetsDialogs.h"
#include "modules/osprey/screens/ConfigSet.h"

namespace osprey {

class COspreyData;

class ConfigSetVisuDlg : public modkit::ConfigSetVisuDlgT<ConfigSet> {
    DECLARE_DYNAMIC(ConfigSetVisuDlg)
public:
    static constexpr UINT kTemplateId = 10190;

    // `data` is the device view's data object (not owned): its current settings, dated with the
    // device's clock, and its default settings.
    ConfigSetVisuDlg(COspreyData& data, CWnd* parent);
    // As the device view's programmed-sets road makes it.
    ConfigSetVisuDlg(COspreyData* data, CWnd* parent) : ConfigSetVisuDlg(*data, parent) {}
    ~ConfigSetVisuDlg() override;

    // The three lines of a set; pressures in the set's own unit.
    static void SetTexts(const COspreySettings& settings, CString& mode, CString& ramp, CString& pressure);

    COspreyData* m_pData;

protected:
    ConfigSetVisuDlg(UINT templateId, COspreyData& data, CWnd* parent);
    void SetTexts(const ConfigSet& set, CString& mode, CString& ramp, CString& pressure) override {
        SetTexts(set.m_Settings, mode, ramp, pressure);
    }
    void OnBnClickedButtonModification();
};

}  // namespace osprey
