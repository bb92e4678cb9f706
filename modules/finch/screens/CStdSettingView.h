#pragma once
// The Morvane fixed-pressure device's prescription form: the set pressure, whether and by how much
// the patient may alter it, and the ramp (maximum ramp time, ramp time, comfort pressure) with a
// diagram that follows every change. The main program makes it from the run-time class the
// settings entry gives, hands it the record to edit (and the card, which the form only keeps) and
// shows it. Save writes the controls into that record and sends nothing; Default puts the
// device's defaults into it; Cancel leaves the record as the last Save or Default left it. The
// form talks to no device.

#include "modules/finch/data/CFinchSettings.h"
#include "modules/kit/morvane/screens/SettingsFormView.h"
#include "modules/kit/screens/FixedPressureForm.h"
#include "platform/ui/CFont.h"

namespace finch {

class CFinchSCard;

class CStdSettingView : public modkit::FixedPressureForm<modkit::morvane::SettingsFormView, CFinchSettings> {
    DECLARE_DYNCREATE(CStdSettingView)

public:
    static constexpr UINT kTemplate = 5001;
    enum : int {
        IDC_BUTTON_CANCEL = 6349,
    };

    CStdSettingView();
    ~CStdSettingView() override;

    void SetMemoryCard(CFinchSCard* card) { m_pMemoryCard = card; }
    CFinchSCard* GetMemoryCard() const { return m_pMemoryCard; }

    // The record must have been handed over first.
    void OnInitialUpdate() override;
    void UpdateHiding() override;

    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();

protected:
    void PreSubclassWindow() override;
    LRESULT OnSetBaseSetting(WPARAM settings, LPARAM);
    LRESULT OnSetMemoryCard(WPARAM card, LPARAM);

private:
    const CFinchSettings m_DefaultSettings;
    CFinchSCard* m_pMemoryCard = nullptr;  // the document's; kept, never used
    CFont m_TitleFont, m_UnderlinedFont, m_TextFont;
};

}  // namespace finch
