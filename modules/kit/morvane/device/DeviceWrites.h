#pragma once
// What a Morvane device screen (Osprey, Bilevel) changes of the therapy its device runs, run one
// way for both: the settings form opened on the device's settings (10010), the settings saved
// from it or as last read (10167), the device's clock shown or set (10032) and the programmed
// settings sets (10168, the kit's ProgrammedSetsRoad) with the form's edits saved first.
//
// The screen befriends DeviceWrites<itself>; besides what the kit's device view has, it gives
// MODE_KEEP_ALIVE and MODE_CONFIGURATION. Every exchange runs with the worker paused (RunPaused):
// a link failure is told once and the screen disconnects; the dialogs run with the worker going.

#include <optional>
#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/ProgrammedSetsRoad.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/SetHourDlg.h"

namespace modkit::morvane {

namespace writetexts {
inline constexpr UINT kSuccessfulKind = 2517;
inline constexpr UINT kOperationDoneText = 2348;
inline constexpr UINT kWarningKind = 2628;
inline constexpr UINT kModificationText = 2607;
inline constexpr UINT kSettingsText = 2448;
inline constexpr UINT kSaveQuestionText = 2175;
}  // namespace writetexts

// How the clock's box shows both clocks while the device gives therapy: under "Date - Time"
// with OK only (Osprey), or round an empty line with OK and Cancel (Bilevel).
enum class ClockBox { Titled, AroundEmptyLine };

// Where the settings form lies in the screen.
struct FormPlace {
    const char16_t* className;
    const char16_t* windowName;
    UINT childId;
};

template <class View>
struct DeviceWrites {
    using Form = typename View::SettingsForm;
    using Data = typename View::Data;
    using Settings = typename View::Settings;

    // 10010: once only while a form exists. `prepare` sets the form's flags before its window
    // is made over the screen's client area; `fill` gives it the configuration just read and
    // shows it. A form whose window cannot be made only beeps.
    template <class Prepare, class Fill>
    static void OpenSettingsForm(View& v, const FormPlace& place, Prepare&& prepare, Fill&& fill) {
        v.RunPaused([&] {
            if (v.m_pSettingsView) return;
            auto* form = new Form;
            prepare(*form);
            CRect client;
            v.GetClientRect(&client);
            if (!form->Create(place.className, place.windowName, WS_CHILD | WS_VISIBLE, client, &v, place.childId)) {
                delete form;
                MessageBeep(MB_OK);
                return;
            }
            v.m_pSettingsView = form;
            if (CWnd* main = v.m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
            v.m_Protocol.GetDeviceCurrentConfiguration(v.m_Data);
            fill(*form);
        });
    }

    // Inside a pause: the form's settings (`fromForm`) become the current ones, dated `stamp`
    // when one is given, the online and ramp flags staying the device's, and are written.
    static void WriteDeviceSettings(View& v, bool fromForm, const std::optional<CMyOleDateTime>& stamp = {}) {
        Data device;
        device.SetDeviceType(v.m_Data.GetDeviceType());
        device.CurrentSettings().SetDeviceType(v.m_Data.CurrentSettings().GetDeviceType());
        v.m_Protocol.GetDeviceCurrentConfiguration(device);
        v.m_Protocol.ReadAdvancedSettings(device);
        Settings& s = v.m_Data.CurrentSettings();
        if (fromForm) v.m_pSettingsView->GetNewSettings(s);
        if (stamp) {
            s.SetDate(*stamp);
            s.SetConfigDateTime(*stamp);
        }
        s.SetOnline(device.CurrentSettings().IsOnline());
        s.SetRampActivated(device.CurrentSettings().IsRampActivated());
        v.m_Protocol.WriteAdvancedSettings(v.m_Data);
        v.m_Protocol.SetConfiguration(v.m_Data);
    }

    // 10167: the settings written (the form's when it is open, then dated `stamp` when one is
    // given, else as the form's record is); with the form, "Operation Done!" with the printout
    // offered by the print option, the form closed and `leave`, the screen's way back to its
    // main page.
    template <class Leave>
    static void SaveSettings(View& v, const std::optional<CMyOleDateTime>& stamp, Leave&& leave) {
        namespace t = writetexts;
        const bool withForm = v.m_pSettingsView && v.m_pSettingsView->GetSafeHwnd();
        if (!v.RunPaused([&] { WriteDeviceSettings(v, withForm, withForm ? stamp : std::nullopt); })) return;
        if (!withForm) return;
        v.m_Pages.RefreshMainPage();

        const CWinAppProfile profile;
        if (profile.GetProfileInt(u"General", u"PrintOption", 0) != 0) {
            if (common::ShowMessageDialog(t::kSuccessfulKind, LoadText(t::kOperationDoneText), u" ",
                                          LoadText(leavetexts::kPrintSettings), 1) == IDOK)
                if (CWnd* parent = v.GetParent()) parent->SendMessage(WM_COMMAND, View::ID_PRINT_SETTINGS, 0);
            v.m_bSettingsPrintOffered = true;
        } else {
            common::ShowMessageDialog(t::kSuccessfulKind, LoadText(t::kOperationDoneText), u" ", u" ", 0);
        }
        // The form goes before the page changes, so that leaving it asks nothing more.
        if (v.m_pSettingsView && v.m_pSettingsView->GetSafeHwnd()) {
            v.m_pSettingsView->ShowWindow(SW_HIDE);
            v.m_pSettingsView->DestroyWindow();
        }
        v.m_pSettingsView = nullptr;
        leave();
    }

    // 10032: both clocks only shown while the device gives therapy; otherwise the clock dialog
    // on the device's time, written once confirmed.
    static void SetDateHour(View& v, ClockBox box) {
        namespace t = clocktexts;
        CMyOleDateTime device;
        if (!v.RunPaused([&] {
                v.m_Protocol.GetDeviceDateTime(device);
                v.m_Protocol.GetDeviceCurrentConfiguration(v.m_Data);
            }))
            return;
        if (v.m_Data.CurrentSettings().IsOnline()) {
            // A device giving therapy keeps its clock.
            const CString pc = LoadText(t::kPCDateText) + u": " + ClockText(CMyOleDateTime::GetTickCount());
            const CString dev = LoadText(t::kDeviceDateText) + u": " + ClockText(device);
            if (box == ClockBox::Titled)
                common::ShowMessageDialog(t::kWarningKind, LoadText(t::kDateTimeText), pc, dev, 0);
            else
                common::ShowMessageDialog(t::kWarningKind, pc, CString(), dev, 1);
            return;
        }
        SetHourDlg dialog(&v);
        dialog.m_DateTime = device;
        if (dialog.DoModal() != IDOK || common::ShowMessageDialog(t::kWarningKind, LoadText(t::kChangeSettingsText),
                                                                  CString(), LoadText(t::kContinueText), 1) != IDOK)
            return;
        v.RunPaused([&] { v.m_Protocol.SetDeviceDateTime(dialog.m_DateTime); });
    }

    // 10168, with the form open: its edits (read into `shown`, a record of the connected model)
    // saved first when they differ from the device's settings and the user wants them, then the
    // sets read, shown and written back as the user changed them (`module`: the module's slot
    // fields and caption; the worker's modes are the screen's); polling again afterwards, the
    // form focused.
    template <class Road>
    static void ProgrammedSettings(View& v, Settings shown, typename Road::Module module) {
        namespace t = writetexts;
        if (!v.m_pSettingsView || !v.m_pSettingsView->GetSafeHwnd()) return;
        v.m_pSettingsView->GetNewSettings(shown);
        if (shown != v.m_Data.CurrentSettings() &&
            common::ShowMessageDialog(t::kWarningKind, LoadText(t::kModificationText), LoadText(t::kSettingsText),
                                      LoadText(t::kSaveQuestionText), 1) == IDOK &&
            !v.RunPaused([&v] { WriteDeviceSettings(v, true); }))
            return;
        module.setWorkerMode = [&v](int mode) { v.Worker().SetMode(mode); };
        module.quietMode = View::MODE_KEEP_ALIVE;
        if (!Road(v.MakeToolHost(), v.m_Protocol, v.m_Data, std::move(module)).Run()) return;
        if (!v.RunPaused([&v] { v.Worker().SetMode(View::MODE_CONFIGURATION); })) return;
        if (v.m_pSettingsView && v.m_pSettingsView->GetSafeHwnd()) v.m_pSettingsView->SetFocus();
    }

    // Day/month/year hour:minute.
    static CString ClockText(const CMyOleDateTime& d) {
        CString text;
        text.Format(u"%02d/%02d/%04d %02d:%02d", d.GetDay(), d.GetMonth(), d.GetYear(), d.GetHour(), d.GetMinute());
        return text;
    }
};

}  // namespace modkit::morvane
