// The device's programmed settings sets (10168), run by the kit's road: the form's edits saved
// first when the user wants them, the table read from memory, shown and edited in the set
// dialogs, and written back whole, then read again and compared, the previous sets written back
// when the new ones do not hold.

#include <utility>

#include "common/base/MessageDialog.h"
#include "modules/kit/device/ProgrammedSetsRoad.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/ConfigSetVisuDlg.h"
#include "platform/ui/UiConstants.h"

namespace osprey {

namespace {

constexpr UINT kWarningKind = 2628;
constexpr UINT kModificationText = 2607;
constexpr UINT kSettingsText = 2448;
constexpr UINT kSaveQuestionText = 2175;
// A slot's mode byte, in the device's bit order.
constexpr UINT kModeOffset = 13;

using Road = modkit::ProgrammedSetsRoad<COspreyData, COspreyProtocol, ConfigSet, ConfigSetVisuDlg>;

}  // namespace

void COspreyDevice::OnProgrammedSettings() {
    if (!m_pSettingsView || !m_pSettingsView->GetSafeHwnd()) return;
    COspreySettings shown(MORVANE_CEDAR);
    m_pSettingsView->GetNewSettings(shown);
    if (shown != m_Data.CurrentSettings() &&
        common::ShowMessageDialog(kWarningKind, LoadText(kModificationText), LoadText(kSettingsText),
                                  LoadText(kSaveQuestionText), 1) == IDOK &&
        !RunPaused([this] { WriteDeviceSettings(true); }))
        return;
    // A Birch's sets are all CPAP.
    const bool birch = m_Data.CurrentSettings().GetDeviceType() == MORVANE_BIRCH;
    Road::Module module;
    module.fields = COspreyProtocol::ProgrammedSetFields();
    module.fromSlot = [this, birch](const BYTE* slot, COspreySettings& s) {
        s.SetModeOsprey(birch ? 0 : m_Protocol.ModeFromDevice(slot[kModeOffset]));
    };
    module.toDevice = [this, birch](COspreySettings& s) {
        s.SetModeOsprey(birch ? 0 : m_Protocol.ModeToDevice(s.GetModeOsprey()));
    };
    module.caption = ModelCaption();
    module.setWorkerMode = [this](int mode) { Worker().SetMode(mode); };
    module.quietMode = MODE_KEEP_ALIVE;
    if (!Road(MakeToolHost(), m_Protocol, m_Data, std::move(module)).Run()) return;
    if (!RunPaused([this] { Worker().SetMode(MODE_CONFIGURATION); })) return;
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) m_pSettingsView->SetFocus();
}

}  // namespace osprey
