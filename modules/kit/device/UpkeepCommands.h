/*
 * Puts questions to the user, sends the matching commands to the device and brings the data object
 * into line with it. The usual path is dialog, confirmation, then a lambda handed to the host's
 * runPaused. Patient information and user configuration run a first group before their dialog, to
 * read what the device holds now. The dialogs open between groups, so no question waits while the
 * worker is paused. The protocol and the data object are held by reference and must outlive this
 * object.
 */
#pragma once
// What a device screen changes of what the device keeps for itself rather than therapy
// settings: its inventory number, the speed of its link, the patient information in its memory,
// its user configuration (languages, pressure unit, contrast, maintenance reminders), and the
// erasure of its data (sessions, sessions and global data, or a new patient reference).
//
// Each group of device commands runs through the screen's RunPaused (the host's runPaused): a
// link failure is told once there, the screen disconnects itself and nothing later runs.

#include <cstdlib>
#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/link/PatientInfoArea.h"
#include "modules/kit/service/DeviceQuestions.h"
#include "platform/core/Sync.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/dialogs/CTernUserConfigDlg.h"
#include "plover/patient/PatientInformationsDlg.h"
#include "wren/link/CSerialLink.h"

namespace modkit {

namespace upkeep {
inline constexpr UINT kInvalidValueText = 2129;
inline constexpr UINT kEraseSessionsText = 2286;
inline constexpr UINT kOperationDoneText = 2348;
inline constexpr UINT kPatientInformationText = 2422;
inline constexpr UINT kEraseGlobalText = 2550;
inline constexpr UINT kNewReferenceText = 2561;
inline constexpr DWORD kUserConfigSettle = 200;  // ms between the user-configuration write and its read-back
inline constexpr const char16_t* kAreaTooSmall =
    u"The patient information area of the device is too small: nothing was written.";

// A date whose status is not valid gives an empty text instead of a formatted one; a valid date is
// written in the user's locale without its time of day.
inline CString NextDate(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid ? date.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT) : CString();
}
}  // namespace upkeep

// Protocol and Data need just the methods called here, and a member function that a screen does
// not call is not instantiated for its types.
template <class Data, class Protocol>
class UpkeepCommands {
public:
    // How a module asks for the inventory number: the edit then the warning, or (the bilevel
    // screen) the warning, the edit and the warning again.
    enum class InventoryQuestions { EditThenConfirm, ConfirmEditConfirm };

    UpkeepCommands(ToolHost host, Protocol& protocol, Data& data)
        : m_Host(std::move(host)), m_Protocol(protocol), m_Data(data) {}

    void InventoryNumber(InventoryQuestions questions) {
        using Q = service::DeviceQuestions;
        const bool confirmFirst = questions == InventoryQuestions::ConfirmEditConfirm;
        if (confirmFirst && !Q::Confirm(u" ")) return;
        CDlgEdit edit(m_Host.parent);
        Q::PrepareIdentifierEdit(edit, Q::kInventoryNumberText, m_Data.CurrentSettings().GetClientNumber(),
                                 Q::kInventoryLength);
        // The bilevel screen's edit has no label.
        if (confirmFirst) edit.m_prompt.Empty();
        if (edit.DoModal() != IDOK || !Q::Confirm(u" ")) return;
        // The device is written first: a link failure ends the group there, and both copies in the
        // data object keep the old number.
        m_Host.runPaused([&] {
            m_Protocol.SetInventoryNumber(edit.m_text);
            m_Data.CurrentSettings().SetClientNumber(edit.m_text);
            m_Data.SetInventoryNumber(edit.m_text);
        });
    }

    // The speed is held by the device with its link and by the configuration file, and the two
    // must agree. The device is changed first and the file second, and a failed save undoes the
    // first step.
    void SerialPort() {
        using namespace upkeep;
        CDlgRSLinkSetup dialog(nullptr);
        dialog.ChangeSpeedOnly();
        if (dialog.DoModal() != IDOK || !service::DeviceQuestions::Confirm(u" ")) return;
        const DWORD previous = m_Protocol.GetSpeed();
        // The dialog has one speed text for RS232 and one for USB; a port of another type takes
        // the USB one.
        const CString& field =
            m_Protocol.GetPortType() == CSerialLink::PORT_RS232 ? dialog.m_RS232Speed : dialog.m_USBSpeed;
        // The leading digits are read, so "19200" gives 19200, while an empty text or one without
        // leading digits gives 0, refused below.
        const auto speed = static_cast<DWORD>(std::strtoul(field.ToUtf8().c_str(), nullptr, 10));
        // No speed chosen: the device would take an unknown speed for its slowest.
        if (speed == 0) {
            m_Host.parent->MessageBox(LoadText(kInvalidValueText), u"  ", MB_OK | MB_ICONWARNING);
            return;
        }
        // On false the screen has disconnected itself, and the file is left with the old speed.
        if (!m_Host.runPaused([&] { m_Protocol.SetLinkSpeed(speed); })) return;
        if (dialog.SaveInConfigurationFile()) return;
        // The file still names the old speed: device and link go back to it.
        m_Host.runPaused([&] { m_Protocol.SetLinkSpeed(previous); });
    }

    // Reads and decodes the area, lets the user edit the four texts, then encodes and writes them
    // back. The address and size from the first group serve the write too, so they live outside
    // the lambda.
    void PatientInformation() {
        using namespace upkeep;
        PatientInformationsDlg dialog(nullptr);
        UINT size = 0;
        UINT address = 0;
        bool fits = true;
        if (!m_Host.runPaused([&] {
                m_Protocol.GetSizeAdrInfosPatient(size, address);
                CByteArray image;
                m_Protocol.GetRAMdata(0, address, size, image);
                PatientInfoArea::Texts texts;
                fits = PatientInfoArea::Decode(image, texts);
                // Leaves just the lambda: runPaused still reports success, and fits carries the
                // refusal out, so that the message box opens after the paused group has ended.
                if (!fits) return;
                PatientInformations& info = dialog.GetPatientInformations();
                info.SetLastName(texts[0]);
                info.SetFirstName(texts[1]);
                info.SetSpeDoctor(texts[2]);
                info.SetGenDoctor(texts[3]);
            }))
            return;
        if (!fits) {
            m_Host.parent->MessageBox(kAreaTooSmall, u"  ", MB_OK | MB_ICONWARNING);
            return;
        }
        if (dialog.DoModal() != IDOK || !service::DeviceQuestions::Confirm(LoadText(kPatientInformationText))) return;
        const PatientInformations& info = dialog.GetPatientInformations();
        // The order of the texts must match the indexes used after Decode: last name, first name,
        // SpeDoctor, GenDoctor.
        std::vector<BYTE> image = PatientInfoArea::Encode(
            {info.GetLastName(), info.GetFirstName(), info.GetSpeDoctor(), info.GetGenDoctor()}, 2 * size);
        if (!m_Host.runPaused(
                [&] { m_Protocol.WriteDataInDeviceMemory(0, address, static_cast<UINT>(image.size()), image.data()); }))
            return;
        m_Host.parent->MessageBox(LoadText(kOperationDoneText), u"  ", MB_OK);
    }

    // `Dialog` is the platform's user-configuration dialog; one with a humidifier (the Morvane
    // platform's) sees the current settings and hands its level over only once confirmed.
    template <class Dialog = CTernUserConfigDlg>
    void UserConfiguration() {
        using namespace upkeep;
        // Read first, so that the dialog opens on what the device holds now and not on values left
        // from an earlier read.
        if (!m_Host.runPaused([&] { m_Protocol.GetDeviceUserSettings(m_Data); })) return;

        auto& s = m_Data.CurrentSettings();
        Dialog dialog(nullptr);
        // True when Dialog has an ApplyHumidifierSetting that takes these settings. Other dialogs
        // drop the two if constexpr branches, and so compile without that method or m_pSettings.
        constexpr bool kHumidifier = requires {
            dialog.ApplyHumidifierSetting(s);
        };
        if constexpr (kHumidifier) dialog.m_pSettings = &s;
        dialog.m_AvailableLanguages = static_cast<int>(s.GetLanguageDefined());
        dialog.m_ActivatedLanguages = static_cast<int>(s.GetLanguageSelected());
        dialog.m_CurrentLanguage = static_cast<int>(s.GetLanguage());
        dialog.m_Unit = static_cast<int>(s.GetPressureUnit());
        dialog.m_Contrast = s.GetLCDContrast();
        // Filter, mask, service, memory card: this order is the index into m_Reminders, here and
        // again when the periods are stored below. Both arrays have four entries, so kReminders
        // must not exceed 4.
        const DWORD periods[] = {s.GetReminderFilter(), s.GetReminderMask(), s.GetReminderService(),
                                 s.GetReminderMemoryCard()};
        const CMyOleDateTime next[] = {s.GetNextReminderFilter(), s.GetNextReminderMask(), s.GetNextReminderService(),
                                       s.GetNextReminderMemoryCard()};
        for (int r = 0; r < CTernUserConfigDlg::kReminders; ++r) {
            dialog.m_Reminders[r].period = static_cast<BYTE>(periods[r]);
            dialog.m_Reminders[r].nextDate = NextDate(next[r]);
        }
        if (dialog.DoModal() != IDOK || !service::DeviceQuestions::Confirm(u" ")) return;

        s.SetLanguageDefined(static_cast<unsigned>(dialog.m_ActivatedLanguages));
        s.SetLanguage(static_cast<CPAP_LANGUAGE>(dialog.m_CurrentLanguage));
        s.SetPressureUnit(dialog.m_Unit != 0 ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
        s.SetReminderFilter(dialog.m_Reminders[0].period);
        s.SetReminderMask(dialog.m_Reminders[1].period);
        s.SetReminderService(dialog.m_Reminders[2].period);
        s.SetReminderMemoryCard(dialog.m_Reminders[3].period);
        // A restart raises the reminder's flag; without one the flag stays as it was and is not
        // cleared.
        if (dialog.m_Reminders[0].restart) s.SetReminderFilterFlag(true);
        if (dialog.m_Reminders[1].restart) s.SetReminderMaskFlag(true);
        if (dialog.m_Reminders[2].restart) s.SetReminderServiceFlag(true);
        if (dialog.m_Reminders[3].restart) s.SetReminderMemoryCardFlag(true);
        s.SetLCDContrast(dialog.m_Contrast);
        if constexpr (kHumidifier) dialog.ApplyHumidifierSetting(s);

        // Written, left 200 ms to settle, then read back in the same group, so that the data
        // object ends with what the device reports and not with what was asked for.
        m_Host.runPaused([&] {
            m_Protocol.SetUserConfig(m_Data);
            Sleep(kUserConfigSettle);
            m_Protocol.GetDeviceUserSettings(m_Data);
        });
    }

    // Asks for the kind of erasure, then the question that goes with it; a refusal or an unknown
    // kind returns before the device is touched.
    void EraseData() {
        using namespace upkeep;
        using Q = service::DeviceQuestions;
        using Dlg = CDeviceDataConfigurationDlg;
        Dlg choice(nullptr);
        if (choice.DoModal() != IDOK) return;
        // Declared outside the switch because the edit goes out of scope with its case, while the
        // lambda still needs the text.
        CString reference;
        switch (choice.m_EraseKind) {
            case Dlg::kSessionsOnly:
                if (!Q::Confirm(u" ", kEraseSessionsText)) return;
                break;
            case Dlg::kSessionsAndGlobal:
                if (!Q::Confirm(u" ", kEraseGlobalText)) return;
                break;
            case Dlg::kNewPatient: {
                CDlgEdit edit(m_Host.parent);
                Q::PrepareIdentifierEdit(edit, Q::kPatientReferenceText, m_Data.CurrentSettings().GetPatientReference(),
                                         Q::kReferenceLength);
                if (edit.DoModal() != IDOK || !Q::Confirm(LoadText(kNewReferenceText))) return;
                reference = edit.m_text;
                break;
            }
            default:
                return;
        }
        // A new patient sends the reference alone; the other two kinds erase the sessions, and
        // kSessionsAndGlobal the global compliance after them. The reads at the end follow all
        // three, so that the data object reflects the device after the change.
        m_Host.runPaused([&] {
            if (choice.m_EraseKind == Dlg::kNewPatient) {
                m_Protocol.SetPatientReference(reference);
                m_Data.CurrentSettings().SetPatientReference(reference);
            } else {
                m_Protocol.EraseSession();
                if (choice.m_EraseKind == Dlg::kSessionsAndGlobal) m_Protocol.EraseGlobalCompliance();
            }
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
            m_Protocol.ReadAdvancedSettings(m_Data);
        });
    }

private:
    ToolHost m_Host;
    Protocol& m_Protocol;
    Data& m_Data;
};

}  // namespace modkit
