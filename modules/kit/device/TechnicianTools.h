#pragma once
// The technician tools of a device screen, which its service menu and hidden options run:
// the information and error stacks, the serial number and hour counter, the complete device
// setup and the preparation before shipping with their read-back, the voltage references and
// the motor parameters in the module's dialogs, the advanced parameters, the settings stack read
// through the module's entry layout, and the memory copy. The menus, their option tables and
// access words stay the module's.
//
// Each group of device commands runs through the screen's RunPaused: a link failure is told once
// there, the screen disconnects itself and no later step runs. A dialog that talks to the device
// itself keeps the worker parked while it is open.

#include <functional>
#include <span>
#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/device/IdentityRead.h"
#include "modules/kit/device/ToolHost.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "modules/kit/service/DeviceQuestions.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWinApp.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "plover/dialogs/SetHourDlg.h"
#include "plover/model/DeviceEnums.h"
#include "wren/protocol/ProtocolException.h"

class CWnd;

namespace modkit {

using service::DeviceQuestions;

// One value of a settings-stack entry: its byte in the entry and how the record takes it.
template <class Settings>
struct StackField {
    int offset;
    void (*store)(Settings& record, int value);
};

// How a module's device keeps its last settings: the entry size in bytes as read (two a word)
// and the values of an entry.
template <class Settings>
struct StackLayout {
    int entryBytes;
    std::span<const StackField<Settings>> fields;
    // The device's own entry size is the stride, its values in the entry's first `entryBytes`
    // bytes; otherwise the device must report exactly `entryBytes`.
    bool deviceStride = false;
};

// Whether a stack descriptor read from the device is one the layout can decode: entries of
// exactly `entryBytes`, or of at least as many with `longerEntries`.
bool StackDescriptorFits(int address, int entryCount, int entryWords, int newest, int entryBytes,
                         bool longerEntries = false);

// `recordCount` records from a buffer of `entryCount` entries, newest first, from entry `newest`
// back and round; an entry the buffer does not hold in full leaves its record clear.
template <class Settings>
void DecodeSettingsStack(Settings* first, int recordCount, int entryCount, const CByteArray& buffer, int newest,
                         const StackLayout<Settings>& layout) {
    int b = newest;
    for (int i = 0; i < recordCount; ++i) {
        Settings& r = first[i];
        r.Clear();
        const long base = static_cast<long>(b) * layout.entryBytes;
        if (entryCount > 0 && b >= 0 && b < entryCount && base + layout.entryBytes <= buffer.GetSize())
            for (const StackField<Settings>& f : layout.fields) f.store(r, static_cast<int>(buffer[base + f.offset]));
        b = b - 1 < 0 ? entryCount - 1 : b - 1;
    }
}

// One column of the last-settings box: a record's value, after one tab or, with `gapBefore`, two.
template <class Settings>
struct StackColumn {
    int (*value)(const Settings& record);
    bool gapBefore = false;
};

// The last-settings box: `header`, then a line a record, its number ("%01d") and its columns
// ("%02X" each).
template <class Settings>
CString SettingsStackText(const CString& header, const Settings* records, int recordCount,
                          std::span<const StackColumn<Settings>> columns) {
    CString text = header;
    for (int i = 0; i < recordCount; ++i) {
        CString line;
        line.Format(u"%01d", i + 1);
        for (const StackColumn<Settings>& c : columns) {
            CString value;
            value.Format(c.gapBefore ? u"\t\t%02X" : u"\t%02X", c.value(records[i]));
            line += value;
        }
        text += line + u"\n";
    }
    return text;
}

// The last-settings box of the bilevel devices of both platforms, under its header line.
template <class Settings>
CString BilevelSettingsStackText(const Settings* records, int recordCount) {
    static const StackColumn<Settings> columns[] = {
        {[](const Settings& r) { return r.GetConsPressure(); }},
        {[](const Settings& r) { return static_cast<int>(r.GetPatientPressure()); }},
        {[](const Settings& r) { return static_cast<int>(r.GetComfortPressure()); }},
        {[](const Settings& r) { return static_cast<int>(r.GetRampTime()); }},
        {[](const Settings& r) { return static_cast<int>(r.GetMaxRampTime()); }},
        {[](const Settings& r) { return r.GetEnableDisableFlag(); }, true},
        {[](const Settings& r) { return r.GetIPAPSetting(); }},
        {[](const Settings& r) { return r.GetEPAPSetting(); }},
        {[](const Settings& r) { return r.GetBackUpFrequency(); }},
        {[](const Settings& r) { return r.GetIERatio(); }},
        {[](const Settings& r) { return r.GetSensibiliteInspiBil(); }},
        {[](const Settings& r) { return r.GetSensibiliteExpiBil(); }},
        {[](const Settings& r) { return r.GetRiseTime(); }},
    };
    return SettingsStackText<Settings>(
        u"#\tPcons\tPatPr\tComftPr\tRamp\tMaxRamp\t\tEnableF\tH Pr\tLw Pr\tFreq\tratio IE\tSI\tSE\trise time\n",
        records, recordCount, columns);
}

// The tools over a module's data object and command set.
template <class Data, class Protocol>
class TechnicianTools {
public:
    TechnicianTools(ToolHost host, Protocol& protocol, Data& data)
        : m_Host(std::move(host)), m_Protocol(protocol), m_Data(data) {}

    // The stacks emptied and read again; the data object keeps nothing of a failed read.
    void ReadInfoErrorStacks() {
        m_Data.ClearInfoErrorStacks();
        CByteArray humidifier;
        CByteArray stack;
        bool read = false;
        m_Host.runPaused([&] {
            m_Protocol.GetHumidifierErrorStack(humidifier);
            m_Protocol.GetInfoErrorStack(stack);
            read = true;
        });
        if (!read) return;
        m_Data.SetHHErrorsFromBuffer(humidifier);
        m_Data.SetInfosErrorsFromBuffer(stack);
    }

    void ShowInfoErrorStacks() {
        ReadInfoErrorStacks();
        CTernInfosErrorsDlg dialog(m_Data, m_Host.parent);
        dialog.DoModal();
    }

    // The six voltages in the module's calibration dialog, which gets the command set.
    template <class Dialog>
    void ShowVoltageReferences() {
        if (!m_Host.pause()) return;
        int ref = 0, v3 = 0, v5 = 0, battery = 0, ref15 = 0, bus = 0;
        m_Protocol.ReadDeviceVoltageReference(ref, v3, v5, battery, ref15, bus);
        Dialog dialog(m_Host.parent);
        dialog.SetVoltages(ref, v3, v5, battery, ref15, bus);
        dialog.m_pProtocol = &m_Protocol;
        RunDeviceDialog(dialog);
    }

    // The module's motor dialog with a copy of the data object and the sensor types; false
    // once the screen has disconnected.
    template <class Dialog>
    bool ShowMotorParameters() {
        if (!m_Host.pause()) return false;
        Dialog dialog(m_Host.parent);
        dialog.m_Data = m_Data;
        dialog.m_pProtocol = &m_Protocol;
        int type = 0, gain = 0, offset = 0;
        m_Protocol.GetPressureSensorType_GainAndOffset(type, gain, offset);
        dialog.m_SensorDefaults.SetPressureSensorType(type);
        m_Protocol.GetFlowSensorType_GainAndOffset(type, gain, offset);
        dialog.m_SensorDefaults.SetFlowSensorType(type);
        return RunDeviceDialog(dialog);
    }

    // What the serial number and hour counter dialog chose, to be written once confirmed.
    struct SerialAndCounter {
        bool confirmed = false;
        CString serial;
        UINT hours = 0;
    };

    void ChangeSerialNumberAndCounter() {
        SerialAndCounter chosen;
        if (!AskSerialNumberAndCounter(chosen) || !chosen.confirmed) return;
        m_Host.runPaused([&] { WriteSerialNumberAndCounter(chosen); });
    }

    // The dialog on the device's hour meter and the data object's serial number, and the
    // warning; false once the screen has disconnected.
    bool AskSerialNumberAndCounter(SerialAndCounter& chosen) {
        chosen = SerialAndCounter();
        CDlgSNandCounterChange dialog(m_Host.parent);
        if (!m_Host.runPaused([&] {
                int hours = 0, minutes = 0;
                m_Protocol.GetHourMeter(hours, minutes);
                dialog.m_SerialNumber = m_Data.GetSerialNumber();
                dialog.m_HourCounter = static_cast<UINT>(hours < 0 ? 0 : hours);
            }))
            return false;
        if (dialog.DoModal() != IDOK || !DeviceQuestions::Confirm(CString())) return true;
        chosen.confirmed = true;
        chosen.serial = dialog.m_SerialNumber;
        chosen.hours = dialog.m_HourCounter;
        return true;
    }

    // Inside a pause. An empty serial number goes as blanks; the hour meter with no minutes,
    // only within what the device counts.
    void WriteSerialNumberAndCounter(const SerialAndCounter& chosen) {
        CString serial = chosen.serial;
        if (serial.IsEmpty())
            for (int i = 0; i < kSerialLength; ++i) serial += u' ';
        m_Protocol.SetSerialNumber(serial);
        m_Data.SetSerialNumber(serial);
        if (chosen.hours <= kHourMeterLimit) m_Protocol.SetHourMeter(static_cast<int>(chosen.hours), 0);
    }

    // The complete setup to the device's defaults; true only when it ran to its end.
    bool ResetDeviceSetup() {
        if (!DeviceQuestions::Confirm(CString(), DeviceQuestions::kEraseAllText)) return false;
        CMyOleDateTime device;
        {
            CWaitCursor wait;
            if (!EraseToStandBy(device)) return false;
        }
        if (!SetClock(device)) return false;
        CWaitCursor wait;
        if (!m_Host.runPaused([&] { m_Protocol.SetInventoryNumber(kBlankInventory); })) return false;
        CString reference = DeviceQuestions::ProposedPatientReference(m_Data.GetSerialNumber());
        if (!DeviceQuestions::AskIdentifier(m_Host.parent, DeviceQuestions::kPatientReferenceText,
                                            DeviceQuestions::kReferenceLength, reference))
            return false;
        if (!m_Host.runPaused([&] { m_Protocol.SetPatientReference(reference); })) return false;
        if (!ResetUserConfiguration()) return false;
        return ReadBackSetup();
    }

    // The preparation before shipping up to its read-back, which the caller runs after it has
    // told whether the steps ran to their end (`complete`); false once the screen has
    // disconnected. The proposed patient reference keeps the serial number's trailing blanks
    // when `keepSerialBlanks`.
    bool PrepareBeforeShipping(bool& complete, bool keepSerialBlanks) {
        complete = false;
        CWaitCursor wait;
        CMyOleDateTime device;
        if (!EraseToStandBy(device)) return false;
        // Each Cancel ends the steps.
        SetHourDlg clock(nullptr);
        clock.m_DateTime = device;
        if (clock.DoModal() == IDOK) {
            if (!m_Host.runPaused([&] { m_Protocol.SetDeviceDateTime(clock.m_DateTime); })) return false;
            ChangeSerialNumberAndCounter();
            if (IsDisconnected()) return false;
            CString inventory(kBlankInventory);
            if (DeviceQuestions::AskIdentifier(nullptr, DeviceQuestions::kInventoryNumberText,
                                               DeviceQuestions::kInventoryLength, inventory)) {
                if (!m_Host.runPaused([&] { m_Protocol.SetInventoryNumber(inventory); })) return false;
                CString reference =
                    DeviceQuestions::ProposedPatientReference(m_Data.GetSerialNumber(), keepSerialBlanks);
                if (DeviceQuestions::AskIdentifier(nullptr, DeviceQuestions::kPatientReferenceText,
                                                   DeviceQuestions::kReferenceLength, reference)) {
                    if (!m_Host.runPaused([&] { m_Protocol.SetPatientReference(reference); })) return false;
                    if (!ResetUserConfiguration()) return false;
                    complete = true;
                }
            }
        }
        return true;
    }

    // The identity, configuration and advanced settings read again after a setup; false once
    // the screen has disconnected.
    bool ReadBackSetup() {
        return m_Host.runPaused([this] {
            ReadIdentityTexts(m_Protocol, m_Data);
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
            m_Protocol.ReadAdvancedSettings(m_Data);
        });
    }

    // The preparation before shipping and the complete setup with every answer asked first
    // (the clock, the serial number and hour counter, the inventory number, the patient
    // reference) and only then the device erased and written, so that a Cancel leaves the device
    // as it was. `complete` is set when everything was written; false once the screen has
    // disconnected.
    // The preparation proposes a patient reference that keeps the serial number's trailing
    // blanks when `keepSerialBlanks`; the setup's always drops them.
    bool PrepareBeforeShippingAskingFirst(bool& complete, bool keepSerialBlanks = false) {
        return AskThenWrite(true, complete, keepSerialBlanks);
    }
    bool ResetDeviceSetupAskingFirst(bool& complete) {
        complete = false;
        if (!DeviceQuestions::Confirm(CString(), DeviceQuestions::kEraseAllText)) return true;
        return AskThenWrite(false, complete, false);
    }

    // The module's advanced-settings dialog over the device's settings; on OK they are written,
    // with the device's own on-line and ramp flags. True when the menu is shown again.
    template <class Dialog>
    bool EditAdvancedParameters() {
        Dialog dialog(nullptr);
        if (!m_Host.runPaused([&] {
                m_Protocol.GetDeviceCurrentConfiguration(m_Data);
                m_Protocol.ReadAdvancedSettings(m_Data);
                dialog.m_Settings = m_Data.CurrentSettings();
                dialog.m_DefaultSettings = m_Data.GetDefaultSettings();
            }))
            return false;
        if (dialog.DoModal() != IDOK) return true;
        auto& s = m_Data.CurrentSettings();
        s = dialog.m_Settings;
        m_Host.runPaused([&] {
            // What the device holds of these two is not the dialog's to change.
            Data device;
            device.SetDeviceType(m_Data.GetDeviceType());
            device.CurrentSettings().SetDeviceType(s.GetDeviceType());
            m_Protocol.GetDeviceCurrentConfiguration(device);
            m_Protocol.ReadAdvancedSettings(device);
            s.SetOnline(device.CurrentSettings().IsOnline());
            s.SetRampActivated(device.CurrentSettings().IsRampActivated());
            m_Protocol.WriteAdvancedSettings(m_Data);
            m_Protocol.SetConfiguration(m_Data);
        });
        return false;
    }

    // The device's stack of last settings into `recordCount` records; a descriptor the layout
    // cannot decode is a link failure before anything is read.
    template <class Settings>
    void ReadSettingsStack(Settings* first, int recordCount, const StackLayout<Settings>& layout) {
        m_Host.runPaused([&] {
            int address = 0, count = 0, size = 0, newest = 0;
            m_Protocol.GetSettingsStackData(address, count, size, newest);
            if (!StackDescriptorFits(address, count, size, newest, layout.entryBytes, layout.deviceStride))
                m_Protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
            CByteArray buffer;
            m_Protocol.GetRAMdata(0, static_cast<UINT>(address), static_cast<UINT>(count * size), buffer);
            StackLayout<Settings> read = layout;
            if (layout.deviceStride) read.entryBytes = 2 * size;
            DecodeSettingsStack(first, recordCount, count, buffer, newest, read);
        });
    }

    // The compliance start without its wait; true when the worker runs again.
    bool CancelComplianceWait() {
        return m_Host.runPaused([this] { m_Protocol.SetComplianceStartDelay(0); });
    }

    bool IsDisconnected() const { return m_Host.isDisconnected(); }
    const ToolHost& Host() const { return m_Host; }

private:
    static constexpr int kSerialLength = 20;
    static constexpr UINT kHourMeterLimit = 65535;
    static constexpr const char16_t* kBlankInventory = u"0000000000";

    bool AskThenWrite(bool preparation, bool& complete, bool keepSerialBlanks) {
        complete = false;
        CMyOleDateTime device;
        {
            CWaitCursor wait;
            if (!m_Host.runPaused([&] { m_Protocol.GetDeviceDateTime(device); })) return false;
        }
        SetHourDlg clock(nullptr);
        clock.m_DateTime = device;
        if (clock.DoModal() != IDOK) return true;
        SerialAndCounter serial;
        CString inventory(kBlankInventory);
        if (preparation) {
            if (!AskSerialNumberAndCounter(serial)) return false;
            if (!DeviceQuestions::AskIdentifier(nullptr, DeviceQuestions::kInventoryNumberText,
                                                DeviceQuestions::kInventoryLength, inventory))
                return true;
        }
        CString reference = DeviceQuestions::ProposedPatientReference(
            serial.confirmed ? serial.serial : m_Data.GetSerialNumber(), keepSerialBlanks);
        if (!DeviceQuestions::AskIdentifier(nullptr, DeviceQuestions::kPatientReferenceText,
                                            DeviceQuestions::kReferenceLength, reference))
            return true;
        CWaitCursor wait;
        if (!m_Host.runPaused([&] {
                m_Data.CurrentSettings().SetOnline(0);
                m_Protocol.SetConfiguration(m_Data);
                m_Protocol.EraseAll();
                m_Protocol.SetDeviceDateTime(clock.m_DateTime);
                if (serial.confirmed) WriteSerialNumberAndCounter(serial);
                m_Protocol.SetInventoryNumber(inventory);
                m_Protocol.SetPatientReference(reference);
            }))
            return false;
        if (!ResetUserConfiguration()) return false;
        complete = true;
        return true;
    }

    // The device off line, erased whole, and its clock read.
    bool EraseToStandBy(CMyOleDateTime& device) {
        return m_Host.runPaused([&] {
            m_Data.CurrentSettings().SetOnline(0);
            m_Protocol.SetConfiguration(m_Data);
            m_Protocol.EraseAll();
            m_Protocol.GetDeviceDateTime(device);
        });
    }

    // The clock dialog from the device's time; false on Cancel or once disconnected.
    bool SetClock(const CMyOleDateTime& device) {
        SetHourDlg clock(nullptr);
        clock.m_DateTime = device;
        if (clock.DoModal() != IDOK) return false;
        CWaitCursor wait;
        return m_Host.runPaused([&] { m_Protocol.SetDeviceDateTime(clock.m_DateTime); });
    }

    // The user configuration read and written back in cmH2O.
    bool ResetUserConfiguration() {
        return m_Host.runPaused([this] {
            m_Protocol.GetDeviceUserSettings(m_Data);
            m_Data.CurrentSettings().SetPressureUnit(PRESSURE_UNIT_CMH2O);
            m_Protocol.SetUserConfig(m_Data);
        });
    }

    // A dialog that talks to the device itself, the worker parked while it is open. A link the
    // dialog lost (it has told the user) ends the connection; false then.
    template <class Dialog>
    bool RunDeviceDialog(Dialog& dialog) {
        if (dialog.DoModal() == Dialog::kLostDevice) {
            m_Host.disconnect();
            return false;
        }
        return m_Host.resume();
    }

    ToolHost m_Host;
    Protocol& m_Protocol;
    Data& m_Data;
};

// The memory copy of the hidden options: a memory file chosen by the user read through, and the
// device's memory (its size in words, which `readMemorySize` reads inside a pause) described in
// a box with `caption`; nothing is written anywhere.
void CopyMemoryFile(const ToolHost& host, const std::function<UINT()>& readMemorySize, const CString& caption);

// The same with the command set's memory description ("@Y", with the fields of its platform).
template <class Commands>
void CopyMemoryFile(const ToolHost& host, Commands& commands, const CString& caption) {
    CopyMemoryFile(
        host,
        [&commands] {
            UINT size = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0;
            if constexpr (requires { commands.GetSRAMSizeAdr(size, a2, a3, a4); })
                commands.GetSRAMSizeAdr(size, a2, a3, a4);
            else
                commands.GetSRAMSizeAdr(size, a2, a3, a4, a5);
            return size;
        },
        caption);
}

}  // namespace modkit
