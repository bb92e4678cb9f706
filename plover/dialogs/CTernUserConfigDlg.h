#pragma once
// A Tern-platform device's user configuration: which of its 32 language slots the patient may
// choose from and which is current, the four maintenance reminders with their periods, the
// pressure unit and the display contrast. The device screen presets the members from the device
// and writes them back after OK.

#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CSliderCtrl.h"

class CTernUserConfigDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CTernUserConfigDlg)
public:
    static constexpr UINT kTemplate = 13465;
    static constexpr int kSlots = 32;
    static constexpr int kReminders = 4;  // filter, mask, service, memory card
    static constexpr int IDC_LANGUAGE_GROUP = 13467;
    static constexpr int IDC_REMINDER_GROUP = 13468;
    static constexpr int IDC_UNITS_GROUP = 13469;
    static constexpr int IDC_CONTRAST_GROUP = 13470;
    static constexpr int IDC_FIRST_SLOT_NAME = 10568;  // + slot, 0 to 31
    static constexpr int IDC_FIRST_ACTIVATED = 13073;  // + slot
    static constexpr int IDC_LAST_ACTIVATED = 13104;
    static constexpr int IDC_FIRST_CURRENT = 13105;  // + slot
    static constexpr int IDC_CMH2O = 13137;
    static constexpr int IDC_HPA = 13138;
    static constexpr int IDC_CONTRAST = 13466;
    static constexpr int IDC_DATE_NOTE = 13265;
    static constexpr int kRestartIds[kReminders] = {13060, 13062, 13064, 13066};
    static constexpr int kPeriodIds[kReminders] = {13069, 13070, 13071, 13072};
    static constexpr int kNextDateIds[kReminders] = {13059, 13061, 13063, 13065};
    static constexpr int kMonthsIds[kReminders] = {13471, 13472, 13473, 13474};
    static constexpr BYTE kMaxPeriod = 60;

    struct Reminder {
        BYTE period = 0;  // months, 0 to 60
        CString nextDate;
        int restart = 0;  // 0 or 1
    };

    explicit CTernUserConfigDlg(CWnd* parent = nullptr);
    ~CTernUserConfigDlg() override;

    // For the caller's use; not shown.
    CString m_UnitText = u"Unité Pression Inconnue";
    Reminder m_Reminders[kReminders];
    // Bit i: slot i exists on the device.
    int m_AvailableLanguages = 0;
    // Bit k: the k-th available slot, in slot order, is activated.
    int m_ActivatedLanguages = 0;
    // Position of the current language among the available slots.
    int m_CurrentLanguage = 0;
    // 0 cmH2O; after OK 0 or 255 (hPa).
    int m_Unit = 0;
    BYTE m_Contrast = 0;

protected:
    // A platform's own template with the same rows.
    CTernUserConfigDlg(UINT templateId, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnCheck1Filtre();
    void OnCheck1Mask();
    void OnCheck1Service();
    void OnCheck1Scard();
    void OnCheckActiveLanguage(UINT id);

    CButton m_Activated[kSlots];
    CButton m_Current[kSlots];
    CButton m_UnitCmH2O;
    CButton m_UnitHPa;
    CSliderCtrl m_ContrastSlider;
    int m_AvailableCount = -1;
    int m_SlotOfPosition[kSlots] = {};

private:
    void OnRestart(int reminder);
};
