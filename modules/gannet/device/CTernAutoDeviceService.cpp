// The device screen's after-sales service menu behind its access word: the information and error
// stacks, the voltage references with the sensor calibration, and the complete device setup to
// its defaults; and the decoding of the programmed-settings stack the hidden options show.

#include "common/base/CMyOleDateTime.h"
#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDlgCalibration.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/ServiceMenu.h"
#include "modules/kit/tern/data/IdentityRead.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "plover/dialogs/SetHourDlg.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

constexpr UINT kWarningKind = 2628;
constexpr UINT kChangeSettingsText = 2127;
constexpr UINT kContinueText = 2128;
constexpr UINT kEraseAllText = 2554;
constexpr UINT kPatientReferenceText = 2482;
constexpr const char16_t* kSettingsSection = u"Gannet";
constexpr int kStackEntryBytes = 24;
constexpr int kReferenceLength = 8;
constexpr const char16_t* kBlankInventory = u"0000000000";

bool AskToContinue(UINT firstLine) {
    return common::ShowMessageDialog(kWarningKind, LoadText(firstLine), CString(), LoadText(kContinueText), 1) == IDOK;
}

// The device's mode bits in the record's order.
int RemapStackMode(int stored) {
    int mode = 0;
    if (stored & 0x10) mode |= 0x04;
    if (stored & 0x08) mode |= 0x08;
    if (stored & 0x04) mode |= 0x10;
    mode |= stored & 0xA0;
    return mode;
}

}  // namespace

modkit::service::MenuHost CTernAutoDevice::TechnicianMenuHost() {
    modkit::service::MenuHost host;
    host.parent = this;
    host.reportFailure = [this](ProtocolException* e) { DisplayProtocolErrorMessage(e); };
    host.isDisconnected = [this] { return IsDisconnected(); };
    return host;
}

CString CTernAutoDevice::ModelCaption() {
    return m_Data.GetDeviceType() == SOMNIVALE_BIRCH ? u"Somnivale Birch" : u"Somnivale Cedar";
}

void CTernAutoDevice::OnSAVOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kServiceWordKey, kServiceWordDefault);
    modkit::service::ServiceMenu::Run(
        TechnicianMenuHost(), word,
        {
            {CBDDSAV::kStacks, [this] { return ShowInfoErrorStacks(), true; }},
            {CBDDSAV::kCalibrations, [this] { return ShowVoltageReferences(), true; }},
            {CBDDSAV::kSerialAndCounter, [this] { return ChangeSerialNumberAndCounter(), true; }},
            // Said only of a setup that ran to its end.
            {CBDDSAV::kDeviceSetup,
             [this] {
                 if (ResetDeviceSetup()) SetupFinishedMessage();
                 return true;
             }},
        });
}

void CTernAutoDevice::ReadInfoErrorStacks() {
    m_Data.ClearInfoErrorStacks();
    CByteArray humidifier;
    CByteArray stack;
    bool read = false;
    RunPaused([&] {
        m_Protocol.GetHumidifierErrorStack(humidifier);
        m_Protocol.GetInfoErrorStack(stack);
        read = true;
    });
    if (!read) return;
    m_Data.SetHHErrorsFromBuffer(humidifier);
    m_Data.SetInfosErrorsFromBuffer(stack);
}

void CTernAutoDevice::ShowInfoErrorStacks() {
    ReadInfoErrorStacks();
    CTernInfosErrorsDlg dialog(m_Data, this);
    dialog.DoModal();
}

void CTernAutoDevice::ShowVoltageReferences() {
    if (!PauseOrDisconnect()) return;
    int ref = 0, v3 = 0, v5 = 0, battery = 0, ref15 = 0, bus = 0;
    m_Protocol.ReadDeviceVoltageReference(ref, v3, v5, battery, ref15, bus);
    CDlgCalibration dialog(this);
    dialog.SetVoltages(ref, v3, v5, battery, ref15, bus);
    dialog.m_pProtocol = &m_Protocol;
    // The dialog talks to the device itself: the worker stays parked while it is open. A link the
    // dialog lost (it has told the user) ends the connection, as any other link failure does.
    if (dialog.DoModal() == CDlgCalibration::kLostDevice) {
        OnDeviceDisconnection();
        return;
    }
    ResumeOrDisconnect();
}

CString CTernAutoDevice::ProposedPatientReference(const CString& serial) {
    CString trimmed = serial;
    trimmed.TrimRight();
    CString reference(u"R");
    reference += trimmed.Right(kReferenceLength - 1);
    return reference;
}

bool CTernAutoDevice::ResetDeviceSetup() {
    if (!AskToContinue(kEraseAllText)) return false;
    CMyOleDateTime device;
    {
        CWaitCursor wait;
        if (!RunPaused([&] {
                m_Data.CurrentSettings().SetOnline(0);
                m_Protocol.SetConfiguration(m_Data);
                m_Protocol.EraseAll();
                m_Protocol.GetDeviceDateTime(device);
            }))
            return false;
    }
    SetHourDlg clock(nullptr);
    clock.m_DateTime = device;
    if (clock.DoModal() != IDOK) return false;
    CWaitCursor wait;
    if (!RunPaused([&] { m_Protocol.SetDeviceDateTime(clock.m_DateTime); })) return false;
    if (!RunPaused([&] { m_Protocol.SetInventoryNumber(kBlankInventory); })) return false;

    CDlgEdit reference(this);
    reference.m_prompt = LoadText(kPatientReferenceText);
    reference.m_maxLength = kReferenceLength;
    reference.m_refused = {u'_', u'[', u']', u'#', u'~', u'&'};
    reference.m_text = ProposedPatientReference(m_Data.GetSerialNumber());
    if (reference.DoModal() != IDOK) return false;
    if (!RunPaused([&] { m_Protocol.SetPatientReference(reference.m_text); })) return false;
    if (!RunPaused([&] {
            m_Protocol.GetDeviceUserSettings(m_Data);
            m_Data.CurrentSettings().SetPressureUnit(PRESSURE_UNIT_CMH2O);
            m_Protocol.SetUserConfig(m_Data);
        }))
        return false;

    return ReadBackSetup();
}

// What a setup changed, read back from the device as the screen shows it.
bool CTernAutoDevice::ReadBackSetup() {
    return RunPaused([this] {
        modkit::tern::ReadIdentity(m_Protocol, m_Data, modkit::tern::HourMeter::Skip);
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        m_Protocol.ReadAdvancedSettings(m_Data);
    });
}

void CTernAutoDevice::DecodeSettingsStack(CTernAutoSettings* first, int entryCount, const CByteArray& buffer,
                                          int newest) {
    int b = newest;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        CTernAutoSettings& r = first[i];
        r.Clear();
        const long base = static_cast<long>(b) * kStackEntryBytes;
        // An entry the buffer does not hold in full is not read.
        if (entryCount > 0 && b >= 0 && b < entryCount && base + kStackEntryBytes <= buffer.GetSize()) {
            auto at = [&](int offset) { return static_cast<int>(buffer[base + offset]); };
            r.SetConsPressure(at(1));
            r.SetPatientPressure(static_cast<unsigned>(at(3)));
            r.SetComfortPressure(static_cast<DWORD>(at(5)));
            r.SetRampTime(static_cast<DWORD>(at(7)));
            r.SetMaxRampTime(static_cast<DWORD>(at(9)));
            r.SetEnableDisableFlag(at(11));
            r.SetMaxPressure(at(13));
            r.SetMinPressure(at(15));
            r.SetModeOsprey(RemapStackMode(at(17)), false);
            r.SetOspreyMemory(at(19), false);
            r.SetPresMaxCmdPause(at(21));
        }
        b = b - 1 < 0 ? entryCount - 1 : b - 1;
    }
}

}  // namespace gannet
