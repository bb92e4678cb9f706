// The device screen's hidden technical options behind their access word: the preparation of a
// device before it is shipped, the stacks, the download, the advanced parameters, sampling, no
// compliance wait, the motor parameters, the last settings and the memory copy.

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDlgAdvancedSettings.h"
#include "modules/gannet/screens/CDlgMotorParam.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/HiddenOptionsMenu.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

namespace {

// Builds the table that ties each hidden menu option to a handler and lets the kit's menu run it
// once the access word is dealt with. Handlers that need the device go through Tools() or the
// protocol, while download and sampling are sent as the screen's own commands. Each handler gives
// the menu a bool, and the ones wrapping a void method supply true through the comma operator. The
// unlocked flag outlives the menu: OnSettings copies it into the settings form as m_bAdvanced.
constexpr const char16_t* kSettingsSection = u"Gannet";
constexpr const char16_t* kUnlockedText = u"CTernAutoDevice::OnHiddenOptions activée!";

using enum modkit::service::HiddenOptionsMenu::Option;

}  // namespace

void CTernAutoDevice::OnHiddenOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kHiddenWordKey, kHiddenWordDefault);
    modkit::service::HiddenOptionsMenu::Run(TechnicianMenuHost(), word, m_bHiddenOptionsUnlocked, kUnlockedText,
                                            {
                                                {kPrepare, [this] { return PrepareBeforeShipping(); }},
                                                {kStacks, [this] { return ShowInfoErrorStacks(), true; }},
                                                {kDownload,
                                                 [this] {
                                                     // Skipped while a download is running, so the menu
                                                     // cannot start a second one on top of it.
                                                     if (!IsDownloadRunning())
                                                         SendMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
                                                     return false;
                                                 }},
                                                {kAdvanced, [this] { return EditAdvancedParameters(); }},
                                                {kSampling,
                                                 [this] {
                                                     SendMessage(WM_COMMAND, ID_SAMPLING, 0);
                                                     return false;
                                                 }},
                                                {kConsole, [this] { return SendRawCommand(), true; }},
                                                {kNoComplianceWait, [this] { return Tools().CancelComplianceWait(); }},
                                                {kMotor, [this] { return ShowMotorParameters(); }},
                                                {kLastSettings,
                                                 [this] {
                                                     ReadSettingsStack();
                                                     // The read can end with the device disconnected, and
                                                     // m_SettingsStack would then not hold a fresh
                                                     // result, so the listing is shown only while the
                                                     // connection stands.
                                                     if (IsDisconnected()) return false;
                                                     MessageBox(SettingsStackText(), nullptr, MB_OK);
                                                     return true;
                                                 }},
                                                {kRamCopy, [this] { return CopyMemoryFile(), true; }},
                                            });
}

// Works with two separate results. A false return from the tools ends the method at once, with no
// message and no read-back. A true return with complete still false skips the message but reads
// the setup back, and the read-back's own result then becomes this method's result. Cancelling the
// question returns true before the device is touched.
bool CTernAutoDevice::PrepareBeforeShipping() {
    if (MessageBox(modkit::service::HiddenOptionsMenu::kConfirmPreparation, nullptr, MB_OKCANCEL) != IDOK) return true;
    bool complete = false;
    if (!Tools().PrepareBeforeShipping(complete, false)) return false;
    // Said only of a preparation that ran to its end; whatever was written is read back.
    if (complete) SetupFinishedMessage();
    return ReadBackSetup();
}

bool CTernAutoDevice::EditAdvancedParameters() {
    return Tools().EditAdvancedParameters<CDlgAdvancedSettings>();
}

bool CTernAutoDevice::ShowMotorParameters() {
    return Tools().ShowMotorParameters<CDlgMotorParam>();
}

// Tools() returns a temporary by value, and it lives until the end of this full call. Keep Host()
// inside the call rather than storing a reference to it beforehand.
void CTernAutoDevice::CopyMemoryFile() {
    modkit::CopyMemoryFile(Tools().Host(), m_Protocol, ModelCaption());
}

}  // namespace gannet
