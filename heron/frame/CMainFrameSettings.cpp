// The frame's part of the main settings file: its in-memory copies, read with their defaults,
// clamps and write-backs, and written by the configuration page.

#include <algorithm>

#include "heron/app/CHeronMainApp.h"
#include "heron/frame/CMainFrame.h"
#include "platform/core/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Monitors.h"

namespace {

constexpr const char16_t* kDisplay = u"Display";
constexpr const char16_t* kUi = u"UI";
constexpr const char16_t* kCompliance = u"Compliance";
constexpr const char16_t* kGeneral = u"General";
constexpr const char16_t* kProvider = u"Provider";
constexpr const char16_t* kCopyUtility = u"CopyUtility";
constexpr DWORD kShortBuffer = 99;  // [Provider], [General], [UI] strings: at most 98 characters
constexpr DWORD kPathBuffer = 260;  // paths: at most 259
// The smallest size the user can drag the frame to. OnGetMinMaxInfo lowers it on a monitor whose
// working area is smaller.
constexpr int kMinTrackWidth = 1024;
constexpr int kMinTrackHeight = 700;

// The size counts the terminating zero, so a buffer of 99 yields at most 98 characters and longer
// text is cut. The call returns the number of characters copied, and the buffer is shortened to
// it.
CString ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, DWORD size, const CString& file) {
    std::u16string buffer(size, u'\0');
    const DWORD n = GetPrivateProfileString(section, key, defaultText, buffer.data(), size, file);
    buffer.resize(n);
    return CString(buffer.c_str());
}

// The settings file holds text, so numbers pass through here. A minus sign is kept, which the
// window position needs on a monitor to the left of the primary one or above it.
CString Decimal(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// Writes one key on its own. Keys that belong together go through EditProfileFile instead, so that
// they reach the file in one write.
void WriteInt(LPCTSTR section, LPCTSTR key, int value, const CString& file) {
    WritePrivateProfileString(section, key, Decimal(value), file);
}

// The three flags of an action after a download: 0 ask, 1 erase, 2 keep; other values leave them.
void SetActionFlags(int action, bool& ask, bool& erase, bool& keep) {
    // An accepted action leaves exactly one flag set: 1 gives ask false, erase true and keep
    // false. LoadGeneralSettings passes -1 for text it does not know, and the flags then stay as
    // they were.
    if (action < 0 || action > 2) return;
    ask = action == 0;
    erase = action == 1;
    keep = action == 2;
}

// The way back from the flags to the number in the file. Erase is tested before keep, and neither
// of them means ask, which is why the ask flag is not needed here.
LPCTSTR ActionText(bool erase, bool keep) {
    return erase ? u"1" : keep ? u"2" : u"0";
}

}  // namespace

// A missing key yields the default text and counts as found. A key that is there but empty returns
// false with an empty value, and the default is written for the next read, so the caller must
// choose what its field holds until then.
bool CMainFrame::ReadStringKey(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, CString& value) {
    value = ReadString(section, key, defaultText, kShortBuffer, m_strSettingsPath);
    if (!value.IsEmpty()) return true;
    WritePrivateProfileString(section, key, defaultText, m_strSettingsPath);
    return false;
}

void CMainFrame::RestoreWindowPlacement() {
    // The default of 5 is SW_SHOW, so a file without the key takes the path that restores size and
    // position.
    const int show = GetPrivateProfileInt(kDisplay, u"ShowCmd", 5, m_strSettingsPath);
    // A minimised or maximised frame needs no saved rectangle, so the command alone is applied and
    // the other four keys are not read.
    if (show != SW_SHOW) {
        ShowWindow(show);
        return;
    }
    CRect rect;
    GetWindowRect(&rect);
    const int width = GetPrivateProfileInt(kDisplay, u"Width", rect.Width(), m_strSettingsPath);
    const int height = GetPrivateProfileInt(kDisplay, u"Height", rect.Height(), m_strSettingsPath);
    const int x = GetPrivateProfileInt(kDisplay, u"XPos", -1, m_strSettingsPath);
    const int y = GetPrivateProfileInt(kDisplay, u"YPos", -1, m_strSettingsPath);
    // -1 stands for a missing coordinate, and both are needed to move the frame. With XPos 200 and
    // no YPos it stays at its current left and top, while the saved width and height still apply.
    const bool move = x != -1 && y != -1;
    CRect placed(move ? x : rect.left, move ? y : rect.top, 0, 0);
    // A width or height of 0 or less in the file becomes 1, so the rectangle is not empty or
    // reversed when KeepOnMonitor takes its centre. XPos 100 with Width 0 gives a right edge of
    // 101.
    placed.right = placed.left + std::max(width, 1);
    placed.bottom = placed.top + std::max(height, 1);
    platform::ui::PlaceFrame(*this, KeepOnMonitor(placed));
}

CRect CMainFrame::KeepOnMonitor(const CRect& rect) {
    // A place saved on a monitor since removed, or a frame that went past the screen's edge,
    // comes back whole onto the working area of the monitor nearest to it, title bar first.
    MONITORINFO monitor{};
    // Windows requires the size to be filled in before GetMonitorInfo. If the call fails, the
    // rectangle is returned unchanged.
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfo(MonitorFromPoint(rect.CenterPoint(), MONITOR_DEFAULTTONEAREST), &monitor)) return rect;
    const CRect work(monitor.rcWork);
    // The size is cut down before the position is worked out, because std::clamp needs its lower
    // bound not to exceed the upper one. On a working area from 0 to 1920, a frame 1024 wide at
    // left 1500 may start at 896 at most and is moved there.
    const int width = std::min(rect.Width(), work.Width());
    const int height = std::min(rect.Height(), work.Height());
    const int left = std::clamp(static_cast<int>(rect.left), static_cast<int>(work.left), work.right - width);
    const int top = std::clamp(static_cast<int>(rect.top), static_cast<int>(work.top), work.bottom - height);
    return CRect(left, top, left + width, top + height);
}

// Saves the show command that OnSize last recorded, along with the present rectangle.
// RestoreWindowPlacement uses the rectangle when that command is SW_SHOW.
void CMainFrame::SaveWindowPlacement() {
    CRect rect;
    GetWindowRect(&rect);
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        file.Write(kDisplay, u"ShowCmd", Decimal(m_nShowCmd));
        file.Write(kDisplay, u"Width", Decimal(rect.Width()));
        file.Write(kDisplay, u"Height", Decimal(rect.Height()));
        file.Write(kDisplay, u"XPos", Decimal(rect.left));
        file.Write(kDisplay, u"YPos", Decimal(rect.top));
    });
}

void CMainFrame::LoadLanguage() {
    const int lang = GetPrivateProfileInt(kUi, u"Lang", 0, m_strSettingsPath);
    m_wLanguage = static_cast<WORD>(lang);
    // 0 comes from a missing key as well as from a stored 0, and writing it makes sure that the
    // key is in the file.
    if (m_wLanguage == 0) WritePrivateProfileString(kUi, u"Lang", u"0", m_strSettingsPath);
}

void CMainFrame::WriteLanguage() {
    WriteInt(kUi, u"Lang", m_wLanguage, m_strSettingsPath);
}

// Dutch forces two compliance criteria to 1, so m_wLanguage has to be set before the call. The
// fields and the file are changed together, and a later LoadComplianceCriteria reads the same
// values back.
void CMainFrame::ApplyLanguageRules() {
    if (m_wLanguage != kLanguageDutch) return;
    m_nWithoutHypopneaCNT = 1;
    m_nActionTypeVisuRampe = 1;
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        file.Write(kCompliance, u"WithoutHypopneaCNT", u"1");
        file.Write(kCompliance, u"ActionTypeVisuRampe", u"1");
    });
}

void CMainFrame::LoadUnits() {
    CString text;
    // US gives 0 and other text gives 1. An empty key leaves m_nUnits at its earlier value, unlike
    // LoadPressureUnits, which falls back to 0.
    if (ReadStringKey(kUi, u"Units", u"ST", text)) m_nUnits = text == u"US" ? 0 : 1;
}

// Expects 0 for US or 1 for ST. Another number would be kept in memory as it is but saved as US,
// so the two would differ until the next load.
void CMainFrame::SetUnits(int units) {
    m_nUnits = units;
    WritePrivateProfileString(kUi, u"Units", units == 1 ? u"ST" : u"US", m_strSettingsPath);
}

// The comparison is exact: HPA in capitals selects 1, and other text, like an empty key, selects
// 0.
void CMainFrame::LoadPressureUnits() {
    CString text;
    if (ReadStringKey(kUi, u"PresUnits", u"CMH2O", text))
        m_nPressureUnit = text == u"HPA" ? 1 : 0;
    else
        m_nPressureUnit = 0;
}

// Reads the six criteria from one table, corrects what is out of range, and saves the result. Keys
// that were missing are in the file with their defaults afterwards.
void CMainFrame::LoadComplianceCriteria() {
    struct Key {
        const char16_t* name;
        int defaultValue;
        unsigned limit;
        int replacement;
        int* field;
    };
    // The dialog accepts 1 to 23 hours; a saved value in that range is kept (a limit of 12 would
    // turn 13 to 23 into 12 at every start).
    const Key keys[] = {
        {u"TimePercent", 90, 100, 100, &m_nTimePercent},
        {u"HoursNumber", 3, 24, 12, &m_nHoursNumber},
        {u"ActionTypeVisuRampe", 0, 1, 1, &m_nActionTypeVisuRampe},
        {u"ToutEvenement", 0, 1, 1, &m_nToutEvenement},
        {u"WithoutHypopneaCNT", 0, 1, 1, &m_nWithoutHypopneaCNT},
        {u"WithoutApneaCNT", 0, 1, 1, &m_nWithoutApneaCNT},
    };
    for (const Key& key : keys) {
        int value = GetPrivateProfileInt(kCompliance, key.name, key.defaultValue, m_strSettingsPath);
        // The limit is the first value refused, not the last one allowed. HoursNumber 23 stays and
        // 24 becomes 12; TimePercent 150 becomes 100. A negative number turns into a very large
        // unsigned one and is replaced too, while for the flags anything but 0 ends as 1.
        if (static_cast<unsigned>(value) >= key.limit) value = key.replacement;
        *key.field = value;
    }
    // Written back as read, in one write.
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        for (const Key& key : keys) file.Write(kCompliance, key.name, Decimal(*key.field));
    });
}

// Stores the values without a range check, so they must already be valid; LoadComplianceCriteria
// would otherwise replace them at the next load. All six parameters are int, and the compiler does
// not notice two that are swapped: hours come before percent here, the other way round from the
// table above.
void CMainFrame::WriteComplianceCriteria(int hours, int percent, int ramp, int allEvents, int withoutHypopnea,
                                         int withoutApnea) {
    m_nHoursNumber = hours;
    m_nTimePercent = percent;
    m_nActionTypeVisuRampe = ramp;
    m_nToutEvenement = allEvents;
    m_nWithoutHypopneaCNT = withoutHypopnea;
    m_nWithoutApneaCNT = withoutApnea;
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        file.Write(kCompliance, u"HoursNumber", Decimal(hours));
        file.Write(kCompliance, u"TimePercent", Decimal(percent));
        file.Write(kCompliance, u"ActionTypeVisuRampe", Decimal(ramp));
        file.Write(kCompliance, u"ToutEvenement", Decimal(allEvents));
        file.Write(kCompliance, u"WithoutHypopneaCNT", Decimal(withoutHypopnea));
        file.Write(kCompliance, u"WithoutApneaCNT", Decimal(withoutApnea));
    });
}

void CMainFrame::LoadGeneralSettings() {
    CString text;
    // Just the text 1 turns the option on. When ReadStringKey returns false, the field keeps its
    // value, and the same holds for the two actions below.
    if (ReadStringKey(kGeneral, u"PrintOption", u"0", text)) m_bPrintOption = text == u"1";
    // The text is compared, not converted, because a conversion would turn unreadable text into 0,
    // which means ask. Here it becomes -1, and SetActionFlags leaves the three flags untouched.
    if (ReadStringKey(kGeneral, u"ActionAfterDeviceDownload", u"2", text))
        SetActionFlags(text == u"0"   ? 0
                       : text == u"1" ? 1
                       : text == u"2" ? 2
                                      : -1,
                       m_bDeviceAsk, m_bDeviceErase, m_bDeviceKeep);
    if (ReadStringKey(kGeneral, u"ActionAfterMemcardDownload", u"2", text))
        SetActionFlags(text == u"0"   ? 0
                       : text == u"1" ? 1
                       : text == u"2" ? 2
                                      : -1,
                       m_bCardAsk, m_bCardErase, m_bCardKeep);
}

// The flags come as erase, ask, keep, while SetActionFlags takes ask, erase, keep. All are bool,
// so a mistake in the order compiles without a warning.
void CMainFrame::WriteGeneralSettings(bool printOption, bool deviceErase, bool deviceAsk, bool deviceKeep,
                                      bool cardErase, bool cardAsk, bool cardKeep) {
    m_bPrintOption = printOption;
    m_bDeviceErase = deviceErase;
    m_bDeviceAsk = deviceAsk;
    m_bDeviceKeep = deviceKeep;
    m_bCardErase = cardErase;
    m_bCardAsk = cardAsk;
    m_bCardKeep = cardKeep;
    // One write of the three keys: a crash leaves this save or the one before, never a mix.
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        file.Write(kGeneral, u"PrintOption", printOption ? u"1" : u"0");
        // Only erase and keep are passed on: with both false, ActionText writes 0 for ask.
        file.Write(kGeneral, u"ActionAfterDeviceDownload", ActionText(deviceErase, deviceKeep));
        file.Write(kGeneral, u"ActionAfterMemcardDownload", ActionText(cardErase, cardKeep));
    });
}

// Reads from the file into the caller's strings and leaves the m_strProvider fields as they are. A
// missing key gives an empty string, and nothing is written back.
void CMainFrame::ReadProviderInfo(CString& logo, CString& name, CString& freeText) {
    logo = ReadString(kProvider, u"LogoFile", u"", kShortBuffer, m_strSettingsPath);
    name = ReadString(kProvider, u"Name", u"", kShortBuffer, m_strSettingsPath);
    freeText = ReadString(kProvider, u"FreeText", u"", kShortBuffer, m_strSettingsPath);
}

// Unlike the read above, this also updates the frame's fields, so memory and file agree after a
// save.
void CMainFrame::WriteProviderInfo(const CString& logo, const CString& name, const CString& freeText) {
    m_strProviderLogo = logo;
    m_strProviderName = name;
    m_strProviderFreeText = freeText;
    platform::EditProfileFile(m_strSettingsPath, [&](platform::ProfileDocument& file) {
        file.Write(kProvider, u"LogoFile", logo);
        file.Write(kProvider, u"Name", name);
        file.Write(kProvider, u"FreeText", freeText);
    });
}

// The two paths live in different sections. The patient path uses the section and key names of
// CHeronMainApp, the same ones SetPatientRootPath writes.
void CMainFrame::ReadPatientPaths(CString& patientPath, CString& copyPath) {
    patientPath =
        ReadString(CHeronMainApp::kPatientSection, CHeronMainApp::kPatientPathKey, u"", kPathBuffer, m_strSettingsPath);
    copyPath = ReadString(kCopyUtility, u"RightPath", u"", kPathBuffer, m_strSettingsPath);
}

void CMainFrame::WriteCopyUtilityPath(const CString& path) {
    WritePrivateProfileString(kCopyUtility, u"RightPath", path, m_strSettingsPath);
}

void CMainFrame::SetPatientRootPath(const CString& path) {
    if (!WritePrivateProfileString(CHeronMainApp::kPatientSection, CHeronMainApp::kPatientPathKey, path,
                                   m_strSettingsPath)) {
        // Taken straight after the failed write, before formatting the text or showing the box can
        // replace the thread's last error.
        const DWORD error = GetLastError();
        CString text;
        text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                    platform::SystemErrorText(error));
        platform::ui::ShowMessageBox(nullptr, text, u"Error", MB_OK);
    }
    // Comes after the write, and is called after a failed one too.
    if (CHeronMainApp* app = HeronApp()) app->ReloadPatientRoot();
}

// Keeps m_nShowCmd up to date for SaveWindowPlacement. Minimised is tested before maximised, and a
// size type that fits no branch leaves the last command standing.
void CMainFrame::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED || IsIconic())
        m_nShowCmd = SW_MINIMIZE;
    else if (type == SIZE_MAXIMIZED || IsZoomed())
        m_nShowCmd = SW_SHOWMAXIMIZED;
    else if (type == SIZE_RESTORED)
        m_nShowCmd = SW_SHOW;
    CFrameWnd::OnSize(type, cx, cy);
}

// The minimum must not exceed the working area, or a frame that KeepOnMonitor had shrunk to fit
// would be forced larger again. On a working area of 1280 by 680 the limits become 1024 and 680.
// Without monitor information the two constants apply.
void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    int width = kMinTrackWidth, height = kMinTrackHeight;
    CRect rect;
    GetWindowRect(&rect);
    if (GetMonitorInfo(MonitorFromPoint(rect.CenterPoint(), MONITOR_DEFAULTTONEAREST), &monitor)) {
        width = std::min(width, static_cast<int>(monitor.rcWork.right - monitor.rcWork.left));
        height = std::min(height, static_cast<int>(monitor.rcWork.bottom - monitor.rcWork.top));
    }
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
}
