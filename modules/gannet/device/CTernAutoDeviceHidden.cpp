// The device screen's hidden technical options behind their access word: the preparation of a
// device before it is shipped, the stacks, the download, the advanced parameters, sampling, no
// compliance wait, the motor parameters, the last settings and the memory copy.

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDlgAdvancedSettings.h"
#include "modules/gannet/screens/CDlgMotorParam.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/HiddenOptionsMenu.h"
#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/SetHourDlg.h"

namespace gannet {

namespace {

constexpr const char16_t* kSettingsSection = u"Gannet";
constexpr const char16_t* kUnlockedText = u"CTernAutoDevice::OnHiddenOptions activée!";
constexpr const char16_t* kConfirmPreparation = u"Confirmez-vous la préparation avant expédition ?";
constexpr UINT kInventoryNumberText = 2484;
constexpr UINT kPatientReferenceText = 2482;
constexpr int kInventoryLength = 10;
constexpr int kReferenceLength = 8;
constexpr const char16_t* kMemoryFileExtension = u"RAM";
constexpr const char16_t* kMemoryFileName = u"RAWdata.RAM";
constexpr const char16_t* kMemoryFileFilter = u"RAM files (*.RAM)|*.RAM||";
constexpr const char16_t* kMemoryCopyDone =
    u"%s: %llu bytes read.\nThe device's memory: %u words.\nNothing was written to the device.";
constexpr UINT kReadChunk = 65536;

enum HiddenOption {
    kPrepare = 0,
    kStacks = 1,
    kDownload = 2,
    kAdvanced = 3,
    kSampling = 4,
    kConsole = 5,
    kNoComplianceWait = 6,
    kMotor = 7,
    kLastSettings = 8,
    kRamCopy = 9,
};

// The identity edits refuse the characters the device keeps for itself.
bool AskIdentity(CWnd* parent, UINT caption, int maxLength, CString& text) {
    CDlgEdit edit(parent);
    edit.m_prompt = LoadText(caption);
    edit.m_maxLength = maxLength;
    edit.m_refused = {u'_', u'[', u']', u'#', u'~', u'&'};
    edit.m_text = text;
    if (edit.DoModal() != IDOK) return false;
    text = edit.m_text;
    return true;
}

}  // namespace

void CTernAutoDevice::OnHiddenOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kHiddenWordKey, kHiddenWordDefault);
    modkit::service::HiddenOptionsMenu::Run(
        TechnicianMenuHost(), word, m_bHiddenOptionsUnlocked, kUnlockedText,
        {
            {kPrepare, [this] { return PrepareBeforeShipping(); }},
            {kStacks, [this] { return ShowInfoErrorStacks(), true; }},
            {kDownload,
             [this] {
                 if (!IsDownloadRunning()) SendMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
                 return false;
             }},
            {kAdvanced, [this] { return EditAdvancedParameters(); }},
            {kSampling,
             [this] {
                 SendMessage(WM_COMMAND, ID_SAMPLING, 0);
                 return false;
             }},
            {kConsole, [this] { return SendRawCommand(), true; }},
            {kNoComplianceWait, [this] { return RunPaused([this] { m_Protocol.SetComplianceStartDelay(0); }); }},
            {kMotor, [this] { return ShowMotorParameters(); }},
            {kLastSettings,
             [this] {
                 ReadSettingsStack();
                 if (IsDisconnected()) return false;
                 MessageBox(SettingsStackText(), nullptr, MB_OK);
                 return true;
             }},
            {kRamCopy, [this] { return CopyMemoryFile(), true; }},
        });
}

bool CTernAutoDevice::PrepareBeforeShipping() {
    if (MessageBox(kConfirmPreparation, nullptr, MB_OKCANCEL) != IDOK) return true;
    CWaitCursor wait;
    CMyOleDateTime device;
    if (!RunPaused([&] {
            m_Data.CurrentSettings().SetOnline(0);
            m_Protocol.SetConfiguration(m_Data);
            m_Protocol.EraseAll();
            m_Protocol.GetDeviceDateTime(device);
        }))
        return false;

    // Each Cancel ends the steps; the read-back below runs whatever was written.
    bool complete = false;
    SetHourDlg clock(nullptr);
    clock.m_DateTime = device;
    if (clock.DoModal() == IDOK) {
        if (!RunPaused([&] { m_Protocol.SetDeviceDateTime(clock.m_DateTime); })) return false;
        ChangeSerialNumberAndCounter();
        if (IsDisconnected()) return false;
        CString inventory(u"0000000000");
        if (AskIdentity(nullptr, kInventoryNumberText, kInventoryLength, inventory)) {
            if (!RunPaused([&] { m_Protocol.SetInventoryNumber(inventory); })) return false;
            CString reference = ProposedPatientReference(m_Data.GetSerialNumber());
            if (AskIdentity(nullptr, kPatientReferenceText, kReferenceLength, reference)) {
                if (!RunPaused([&] { m_Protocol.SetPatientReference(reference); })) return false;
                if (!RunPaused([&] {
                        m_Protocol.GetDeviceUserSettings(m_Data);
                        m_Data.CurrentSettings().SetPressureUnit(PRESSURE_UNIT_CMH2O);
                        m_Protocol.SetUserConfig(m_Data);
                    }))
                    return false;
                complete = true;
            }
        }
    }
    // Said only of a preparation that ran to its end.
    if (complete) SetupFinishedMessage();

    return ReadBackSetup();
}

bool CTernAutoDevice::EditAdvancedParameters() {
    CDlgAdvancedSettings dialog(nullptr);
    if (!RunPaused([&] {
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
            m_Protocol.ReadAdvancedSettings(m_Data);
            dialog.m_Settings = m_Data.CurrentSettings();
            dialog.m_DefaultSettings = m_Data.GetDefaultSettings();
        }))
        return false;
    if (dialog.DoModal() != IDOK) return true;

    CTernAutoSettings& s = m_Data.CurrentSettings();
    s = dialog.m_Settings;
    RunPaused([&] {
        // What the device holds of these two is not the dialog's to change.
        CTernAutoData device;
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

bool CTernAutoDevice::ShowMotorParameters() {
    if (!PauseOrDisconnect()) return false;
    CDlgMotorParam dialog(this);
    dialog.m_Data = m_Data;
    dialog.m_pProtocol = &m_Protocol;
    int type = 0, gain = 0, offset = 0;
    m_Protocol.GetPressureSensorType_GainAndOffset(type, gain, offset);
    dialog.m_SensorDefaults.SetPressureSensorType(type);
    m_Protocol.GetFlowSensorType_GainAndOffset(type, gain, offset);
    dialog.m_SensorDefaults.SetFlowSensorType(type);
    // The dialog talks to the device itself: the worker stays parked while it is open.
    if (dialog.DoModal() == CDlgMotorParam::kLostDevice) {
        OnDeviceDisconnection();
        return false;
    }
    ResumeOrDisconnect();
    return true;
}

void CTernAutoDevice::CopyMemoryFile() {
    CFileDialog dialog(TRUE, kMemoryFileExtension, kMemoryFileName,
                       OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kMemoryFileFilter, this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    // The file is read through to its end; its bytes are not kept, as nothing is done with them.
    ULONGLONG bytes = 0;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
    } else {
        try {
            std::vector<BYTE> chunk(kReadChunk);
            for (UINT got = 0; (got = file.Read(chunk.data(), kReadChunk)) > 0;) bytes += got;
        } catch (CFileException* e) {
            e->ReportError();
            e->Delete();
            bytes = 0;
        }
        file.Abort();
    }

    UINT size = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0;
    bool read = false;
    RunPaused([&] {
        m_Protocol.GetSRAMSizeAdr(size, a2, a3, a4, a5);
        read = true;
    });
    if (!read) return;
    CString text;
    text.Format(kMemoryCopyDone, dialog.GetFileName().GetString(), static_cast<unsigned long long>(bytes), size);
    MessageBox(text, ModelCaption(), MB_OK);
}

}  // namespace gannet
