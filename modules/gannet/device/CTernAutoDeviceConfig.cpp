// What the device keeps for itself rather than therapy settings: its inventory number, the speed
// of its link, the patient information in its memory and its user configuration (languages,
// pressure unit, contrast, maintenance reminders).

#include <cstdlib>

#include "common/base/CMyOleDateTime.h"
#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/link/PatientInfoArea.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/dialogs/CTernUserConfigDlg.h"
#include "plover/patient/PatientInformationsDlg.h"

namespace gannet {

namespace {

constexpr UINT kWarningKind = 2628;
constexpr UINT kChangeSettingsText = 2127;
constexpr UINT kContinueText = 2128;
constexpr UINT kInventoryNumberText = 2484;
constexpr UINT kPatientInformationText = 2422;
constexpr UINT kOperationDoneText = 2348;
constexpr int kInventoryLength = 10;
constexpr UINT kInvalidValueText = 2129;
constexpr const char16_t* kAreaTooSmall =
    u"The patient information area of the device is too small: nothing was written.";

// True only for OK. The handlers ask after their own dialog and before any write, so cancelling
// either box leaves the device as it was. A caller with nothing to add passes a blank as `second`.
bool Confirm(const CString& second) {
    return common::ShowMessageDialog(kWarningKind, LoadText(kChangeSettingsText), second, LoadText(kContinueText), 1) ==
           IDOK;
}

// A date whose status is not valid gives an empty text instead of being formatted, so the dialog
// shows no next date for that reminder.
CString NextDate(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid ? date.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT) : CString();
}

}  // namespace

void CTernAutoDevice::PrepareIdentifierEdit(CDlgEdit& edit, UINT caption, const CString& value, int maxLength) {
    edit.m_prompt = LoadText(caption);
    edit.m_text = value;
    edit.m_maxLength = maxLength;
    edit.m_refused = {u'_', u'[', u']', u'#', u'~', u'&'};
}

void CTernAutoDevice::OnInventoryNumber() {
    CDlgEdit edit(this);
    PrepareIdentifierEdit(edit, kInventoryNumberText, m_Data.CurrentSettings().GetClientNumber(), kInventoryLength);
    if (edit.DoModal() != IDOK || !Confirm(u" ")) return;
    // The device is written first: if that call throws, the two lines after it are skipped and
    // both copies in the data object keep the old number.
    RunPaused([&] {
        m_Protocol.SetInventoryNumber(edit.m_text);
        m_Data.CurrentSettings().SetClientNumber(edit.m_text);
        m_Data.SetInventoryNumber(edit.m_text);
    });
}

void CTernAutoDevice::OnSerialPort() {
    CDlgRSLinkSetup dialog(nullptr);
    dialog.ChangeSpeedOnly();
    if (dialog.DoModal() != IDOK || !Confirm(u" ")) return;
    // Taken before the change, because the way back at the end needs the speed the link had.
    const DWORD previous = m_Protocol.GetSpeed();
    // The dialog holds one speed for each kind of port. Only the field of the connected port
    // counts, and every type other than RS232 takes the USB field.
    const CString& field =
        m_Protocol.GetPortType() == CSerialLink::PORT_RS232 ? dialog.m_RS232Speed : dialog.m_USBSpeed;
    // Text that does not start with a number converts to 0, which the check below refuses; "9600"
    // gives 9600.
    const auto speed = static_cast<DWORD>(std::strtoul(field.ToUtf8().c_str(), nullptr, 10));
    // No speed chosen: the device would take an unknown speed for its slowest.
    if (speed == 0) {
        MessageBox(LoadText(kInvalidValueText), u"  ", MB_OK | MB_ICONWARNING);
        return;
    }
    // The link changes before the configuration file is saved, so a failed change ends here with
    // the file still naming the old speed.
    if (!RunPaused([&] { m_Protocol.SetLinkSpeed(speed); })) return;
    if (dialog.SaveInConfigurationFile()) return;
    // The file still names the old speed: device and link go back to it.
    RunPaused([&] { m_Protocol.SetLinkSpeed(previous); });
}

void CTernAutoDevice::OnPatientInformation() {
    PatientInformationsDlg dialog(nullptr);
    UINT size = 0;
    UINT address = 0;
    bool fits = true;
    // The size and address read here are kept outside the lambda because the write after the
    // dialog goes to the same area.
    if (!RunPaused([&] {
            m_Protocol.GetSizeAdrInfosPatient(size, address);
            CByteArray image;
            m_Protocol.GetRAMdata(0, address, size, image);
            modkit::PatientInfoArea::Texts texts;
            fits = modkit::PatientInfoArea::Decode(image, texts);
            // Leaves only the lambda, not the handler. The undecodable area is therefore reported
            // through `fits`, once the paused run is over and no message box can hold it up.
            if (!fits) return;
            PatientInformations& info = dialog.GetPatientInformations();
            info.SetLastName(texts[0]);
            info.SetFirstName(texts[1]);
            info.SetSpeDoctor(texts[2]);
            info.SetGenDoctor(texts[3]);
        }))
        return;
    if (!fits) {
        MessageBox(kAreaTooSmall, u"  ", MB_OK | MB_ICONWARNING);
        return;
    }
    if (dialog.DoModal() != IDOK || !Confirm(LoadText(kPatientInformationText))) return;
    const PatientInformations& info = dialog.GetPatientInformations();
    // The four texts must stand in the order in which they were decoded above: last name, first
    // name, then the two doctors. Swapping them here would store each under the wrong heading.
    std::vector<BYTE> image = modkit::PatientInfoArea::Encode(
        {info.GetLastName(), info.GetFirstName(), info.GetSpeDoctor(), info.GetGenDoctor()}, 2 * size);
    if (!RunPaused(
            [&] { m_Protocol.WriteDataInDeviceMemory(0, address, static_cast<UINT>(image.size()), image.data()); }))
        return;
    MessageBox(LoadText(kOperationDoneText), u"  ", MB_OK);
}

void CTernAutoDevice::OnUserConfiguration() {
    // Reads the settings afresh so that the dialog starts from the device's present values; if the
    // read fails, no dialog opens.
    if (!RunPaused([&] { m_Protocol.GetDeviceUserSettings(m_Data); })) return;

    // A reference into the data object, so the setters below change the very settings that
    // SetUserConfig is given at the end.
    CTernAutoSettings& s = m_Data.CurrentSettings();
    CTernUserConfigDlg dialog(nullptr);
    dialog.m_AvailableLanguages = static_cast<int>(s.GetLanguageDefined());
    dialog.m_ActivatedLanguages = static_cast<int>(s.GetLanguageSelected());
    dialog.m_CurrentLanguage = static_cast<int>(s.GetLanguage());
    dialog.m_Unit = static_cast<int>(s.GetPressureUnit());
    dialog.m_Contrast = s.GetLCDContrast();
    // Filter, mask, service, memory card: `next`, the dialog's reminders and the indices 0 to 3
    // used after it all follow this order, so a new reminder has to be added in each place.
    const DWORD periods[] = {s.GetReminderFilter(), s.GetReminderMask(), s.GetReminderService(),
                             s.GetReminderMemoryCard()};
    const CMyOleDateTime next[] = {s.GetNextReminderFilter(), s.GetNextReminderMask(), s.GetNextReminderService(),
                                   s.GetNextReminderMemoryCard()};
    for (int r = 0; r < CTernUserConfigDlg::kReminders; ++r) {
        dialog.m_Reminders[r].period = static_cast<BYTE>(periods[r]);
        dialog.m_Reminders[r].nextDate = NextDate(next[r]);
    }
    if (dialog.DoModal() != IDOK || !Confirm(u" ")) return;

    s.SetLanguageDefined(static_cast<unsigned>(dialog.m_ActivatedLanguages));
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(dialog.m_CurrentLanguage));
    // Any unit value other than 0 counts as hPa.
    s.SetPressureUnit(dialog.m_Unit != 0 ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    s.SetReminderFilter(dialog.m_Reminders[0].period);
    s.SetReminderMask(dialog.m_Reminders[1].period);
    s.SetReminderService(dialog.m_Reminders[2].period);
    s.SetReminderMemoryCard(dialog.m_Reminders[3].period);
    // A restart flag is only ever set here. A reminder the user did not restart keeps its flag as
    // it was, and is not cleared.
    if (dialog.m_Reminders[0].restart) s.SetReminderFilterFlag(true);
    if (dialog.m_Reminders[1].restart) s.SetReminderMaskFlag(true);
    if (dialog.m_Reminders[2].restart) s.SetReminderServiceFlag(true);
    if (dialog.m_Reminders[3].restart) s.SetReminderMemoryCardFlag(true);
    s.SetLCDContrast(dialog.m_Contrast);

    // Write, wait and read back form one paused run, so no worker cycle comes between them. The
    // wait gives the device time to take the values before they are read, and the data object then
    // holds what the device reports, not merely what was sent.
    RunPaused([&] {
        m_Protocol.SetUserConfig(m_Data);
        Sleep(kUserConfigSettle);
        m_Protocol.GetDeviceUserSettings(m_Data);
    });
}

}  // namespace gannet
