#pragma once
// The two technician menus of a Morvane device screen (Osprey, Bilevel), run one way for both on
// the kit's menus and technician tools: the after-sales service menu (command 1116, also Alt+S:
// the stacks, the voltage references with the sensor calibration, the serial number and hour
// counter, the complete setup) and the hidden options (command 1117: the preparation before
// shipping, the stacks, the download, the advanced parameters, the sampling page, the console,
// no compliance wait, the motor parameters, the last settings, the memory copy).
//
// The screen befriends TechnicianMenus<itself> and gives, besides what the kit's device view has:
//   kSettingsSection, kServiceWordKey, kServiceWordDefault, kHiddenWordKey, kHiddenWordDefault
//   (its access words), ID_DOWNLOAD_COMPLIANCE, ID_SAMPLING, ModelCaption(), Tools() (its
//   technician tools), m_SettingsStack and ReadSettingsStack(protocol, records);
//   the options in its own dialogs and rules, each run by the menu: ShowInfoErrorStacks,
//   ShowCalibrationDialog, ChangeSerialNumberAndCounter, ShowMotorParameters (false once
//   disconnected), EditAdvancedParameters (true when the menu comes back), DeviceSetup and
//   PrepareBeforeShipping (true when every step was written), SendRSCommand, ShowSettingsStack
//   (the records read last), LoadRAMCopy. An option may return nothing: the menu then comes back
//   unless the screen disconnected.
// A link failure an option lets out is told once and the screen disconnects; no menu shows again
// over it.

#include <type_traits>

#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/HiddenOptionsMenu.h"
#include "modules/kit/service/RawConsole.h"
#include "modules/kit/service/ServiceMenu.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CBDDSAV.h"

namespace modkit::morvane {

template <class Device>
struct TechnicianMenus {
    using Menu = service::HiddenOptionsMenu;
    using enum service::HiddenOptionsMenu::Option;

    // 1116.
    static void Service(Device& d) {
        const service::AccessWord word(Device::kSettingsSection, Device::kServiceWordKey, Device::kServiceWordDefault);
        service::ServiceMenu::Run(
            d.MakeMenuHost(), word,
            {
                {CBDDSAV::kStacks, [&d] { return Again(d, [&d] { return d.ShowInfoErrorStacks(); }); }},
                {CBDDSAV::kCalibrations, [&d] { return Again(d, [&d] { d.ShowCalibrationDialog(); }); }},
                {CBDDSAV::kSerialAndCounter, [&d] { return Again(d, [&d] { d.ChangeSerialNumberAndCounter(); }); }},
                // Said only of a setup that ran to its end.
                {CBDDSAV::kDeviceSetup,
                 [&d] {
                     if (d.DeviceSetup()) d.ShowSetupFinishedMessage(d.ModelCaption());
                     return true;
                 }},
            });
    }

    // 1117, unlocked by `unlocked` or the word; `unlockedText` the box that answers the word.
    // What the word unlocks lasts until the menu ends.
    static void Hidden(Device& d, bool& unlocked, const CString& unlockedText) {
        const service::AccessWord word(Device::kSettingsSection, Device::kHiddenWordKey, Device::kHiddenWordDefault);
        Menu::Run(d.MakeMenuHost(), word, unlocked, unlockedText,
                  {
                      {kPrepare, [&d] { return PrepareOption(d); }},
                      {kStacks, [&d] { return Again(d, [&d] { return d.ShowInfoErrorStacks(); }); }},
                      {kDownload,
                       [&d] {
                           if (!d.IsDownloadRunning()) d.SendMessage(WM_COMMAND, Device::ID_DOWNLOAD_COMPLIANCE, 0);
                           return false;
                       }},
                      {kAdvanced, [&d] { return d.EditAdvancedParameters(); }},
                      {kSampling,
                       [&d] {
                           d.SendMessage(WM_COMMAND, Device::ID_SAMPLING, 0);
                           return false;
                       }},
                      {kConsole, [&d] { return Again(d, [&d] { d.SendRSCommand(); }); }},
                      {kNoComplianceWait, [&d] { return d.Tools().CancelComplianceWait(); }},
                      {kMotor, [&d] { return d.ShowMotorParameters(); }},
                      {kLastSettings,
                       [&d] {
                           if (!d.RunPaused([&d] { d.ReadSettingsStack(d.m_Protocol, d.m_SettingsStack); }))
                               return false;
                           d.ShowSettingsStack();
                           return true;
                       }},
                      {kRamCopy, [&d] { return Again(d, [&d] { d.LoadRAMCopy(); }); }},
                  });
        unlocked = false;
    }

    // The console of option 5: a command is sent between a pause and a resume.
    static void SendRSCommand(Device& d) {
        service::RawConsole::Run(
            &d, d.m_Protocol, d.ModelCaption(), [&d] { return d.PauseOrDisconnect(); },
            [&d] { d.ResumeOrDisconnect(); });
    }

private:
    // Option 0: the question, the preparation, the box only when it ran to its end, and what the
    // device then holds read back.
    static bool PrepareOption(Device& d) {
        if (d.MessageBox(Menu::kConfirmPreparation, nullptr, MB_OKCANCEL) != IDOK) return true;
        const bool complete = d.PrepareBeforeShipping();
        if (d.IsDisconnected()) return false;
        if (complete) d.ShowSetupFinishedMessage(d.ModelCaption());
        return d.Tools().ReadBackSetup();
    }

    // Whether the menu comes back after `option`: as it says, or, when it says nothing, unless
    // the screen disconnected.
    template <class Option>
    static bool Again(Device& d, Option&& option) {
        if constexpr (std::is_void_v<std::invoke_result_t<Option>>) {
            option();
            return !d.IsDisconnected();
        } else {
            return option();
        }
    }
};

}  // namespace modkit::morvane
