#pragma once
// The programmed settings sets of the bilevel device, shown (template 10190): the current
// settings, then each programmed set with the date from which the device applies it, three lines
// each (mode and triggers, ramp, pressures), one row per slot the device reports. "Modification"
// opens ConfigSettingsDlg on the current settings and the sets still to come; when that dialog
// ends with OK its list replaces this one and this dialog ends with IDOK, which tells the device
// view to write the list to the device. Nothing is written here.

#include "modules/bilevel/screens/ConfigSet.h"
#include "modules/kit/screens/ProgrammedSetsDialogs.h"

namespace bilevel {

class CBilevelData;

class ConfigSetVisuDlg : public modkit::ConfigSetVisuDlgT<ConfigSet> {
    DECLARE_DYNAMIC(ConfigSetVisuDlg)
public:
    static constexpr UINT kTemplateId = 10190;

    // `data` is the device view's data object (not owned): its current settings, dated with the
    // device's clock, and its default settings.
    ConfigSetVisuDlg(CBilevelData* data, CWnd* parent);
    ~ConfigSetVisuDlg() override;

    // The three lines of a set; pressures in the set's own unit.
    static void SetTexts(const CBILSettings& settings, CString& mode, CString& ramp, CString& pressure);
    // The name of a set's model ("Morvane Maple", "Morvane MapleST").
    static CString ModelName(const CBILSettings& settings);

    CBilevelData* m_pData;

protected:
    ConfigSetVisuDlg(UINT templateId, CBilevelData* data, CWnd* parent);
    void SetTexts(const ConfigSet& set, CString& mode, CString& ramp, CString& pressure) override {
        SetTexts(set.m_Settings, mode, ramp, pressure);
    }
    void OnBnClickedButtonModification();
};

}  // namespace bilevel
