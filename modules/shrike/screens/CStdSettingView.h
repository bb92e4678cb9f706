#pragma once
// The fixed-pressure device's prescription form: set pressure with the patient's optional
// alteration, comfort pressure, ramp times and the humidifier, with a ramp diagram that follows
// every change. The main program shows it to edit the prescription a patient's memory card will
// carry; the card's group boxes choose what the card write takes. The record is changed only by
// OK.

#include <optional>

#include "modules/kit/screens/FixedPressureForm.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/ui/CFont.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"

namespace shrike {

class CStdSettingView : public modkit::FixedPressureForm<CTernBaseSettingsView, CTernStdSettings> {
    DECLARE_DYNCREATE(CStdSettingView)

public:
    static constexpr UINT kTemplate = 5001;
    enum : int {
        IDC_BUTTON_OK = IDC_BUTTON_SAVE,
    };

    CStdSettingView();
    ~CStdSettingView() override;

    void SetMemoryCard(CTernDeviceSCard* card) { m_pSCard = card; }

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;
    BOOL DestroyWindow() override;

    void OnBnClickedButtonDefault();
    void OnBnClickedButtonOk();

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnSetBaseSetting(WPARAM settings, LPARAM);

private:
    CTernStdSettings m_DefaultSettings;
    // The default record's ramp-activated flag once Default was pressed, for OK to take: no
    // control shows it.
    std::optional<int> m_defaultRampActivated;
    CFont m_TitleFont;
};

}  // namespace shrike
