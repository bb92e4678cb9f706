#pragma once
// The advanced settings of the auto-CPAP records (Tern and Morvane alike): the automatic-pressure
// algorithm's 32 parameters on scroll bars, the normal limit on a square-root scale, and the four
// switches of the algorithm's event detectors over the record's auto-mode flags ("Pause",
// "Pause+oscillations cardiaques", "Hypopnée", "Vibrations acoustiques"; the cardiac switch only
// with "Pause"; the flow-limitation bit is not this dialog's). A record in fixed CPAP (flags 0)
// keeps its flags whatever the disabled switches show. The module gives its template, its record
// type and the device code its records are built for.

#include "modules/kit/data/AutoPressureFields.h"
#include "modules/kit/screens/ScrollSettingsDialog.h"
#include "platform/core/CString.h"
#include "platform/ui/CButton.h"
#include "plover/model/DeviceEnums.h"
#include "plover/model/DeviceType.h"

namespace modkit {

// The 32 rows over two records' algorithm fields. The mask-pressure and high-pressure rows range
// over the default record's pressure limits; `unit` is read each time a label is written.
struct AutoPressureBars {
    static int NormalLimitToPosition(int normalLimit);
    static int PositionToNormalLimit(int position);
    static void AddRows(ScrollSettingTable& table, AutoPressureFields& edited, const AutoPressureFields& defaults,
                        int lowestPressure, int highestPressure, const CString& unit);
};

// The four switches on a dialog.
class AutoPressureSwitches {
public:
    enum : int {
        IDC_CHECK_PAUSE = 10151,
        IDC_CHECK_HYPOPNEA = 10149,
        IDC_CHECK_SNORING = 10153,
        IDC_CHECK_CARDIAC = 10150,
        IDC_CHECK_FLOW_LIMITATION = 10155,
    };
    enum : int {
        MODE_PAUSE = 0x04,
        MODE_SNORING = 0x08,
        MODE_HYPOPNEA = 0x10,
        MODE_CARDIAC = 0x80,
    };

    // Binds the boxes; flags 0 disable them all, others are shown.
    void Bind(CWnd& dialog, int mode);
    // The boxes from a flag word; the cardiac box enabled with the pause bit.
    void Show(int mode);
    void OnPause();
    // `mode` with the boxes' bits (a cleared "Pause" clears the cardiac bit too); a missing box
    // leaves its bit.
    int Apply(int mode) const;

private:
    CButton m_CheckPause;
    CButton m_CheckHypopnea;
    CButton m_CheckSnoring;
    CButton m_CheckCardiac;
};

template <class Settings>
class AutoPressureDialog : public ScrollSettingsDialog, public AutoPressureSwitches {
public:
    enum : int { IDC_NORMAL_LIMIT_BAR = 10096, IDC_MASK_PRESSURE_BAR = 10139 };

    AutoPressureDialog(UINT templateId, CWnd* parent, DeviceType type, bool defaultCommand)
        : ScrollSettingsDialog(templateId, parent, defaultCommand), m_Settings(type), m_DefaultSettings(type) {
        MapCommand(IDC_CHECK_PAUSE, &AutoPressureDialog::OnBnClickedCheckPause);
    }

    static int NormalLimitToPosition(int normalLimit) { return AutoPressureBars::NormalLimitToPosition(normalLimit); }
    static int PositionToNormalLimit(int position) { return AutoPressureBars::PositionToNormalLimit(position); }

    // The record edited (the result after IDOK) and the one Default and the pressure limits come
    // from.
    Settings m_Settings;
    Settings m_DefaultSettings;
    CString m_PressureUnit = u"cmH2O";

protected:
    void AddRows(ScrollSettingTable& table) override {
        AutoPressureBars::AddRows(table, m_Settings, m_DefaultSettings, m_DefaultSettings.GetLimMiniPressure(),
                                  m_DefaultSettings.GetLimMaxiPressure(), m_PressureUnit);
    }
    void InitControls() override {
        m_PressureUnit = m_Settings.GetPressureUnit() == PRESSURE_UNIT_HPA ? CString(u"hPa") : CString(u"cmH2O");
        Bind(*this, m_Settings.GetModeOsprey());
    }
    void DefaultControls() override {
        if (m_Settings.GetModeOsprey() != 0) Show(m_DefaultSettings.GetOspreyMemory());
    }
    void StoreControls() override {
        const int mode = m_Settings.GetModeOsprey();
        if (mode == 0) return;
        // The Tern records take the word as the application keeps it, not as the device sends it.
        if constexpr (requires { m_Settings.SetModeOsprey(mode, false); })
            m_Settings.SetModeOsprey(Apply(mode), false);
        else
            m_Settings.SetModeOsprey(Apply(mode));
    }
    void OnBnClickedCheckPause() { OnPause(); }
};

}  // namespace modkit
