#pragma once
// What the settings-screen tests share (the module's own templates are registered by its
// entries' file, which the tests link): the program's string table, a private "cfmain.ini", a
// parent window that records the commands it is sent, the text and state of a control, and where
// the pictures go for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CWnd.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace screens_test {

// A window that records the commands sent or posted to it.
class RecordingParent : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        commands.push_back(LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
};

inline CString ItemText(const CWnd& wnd, int id) {
    CWnd* item = wnd.GetDlgItem(id);
    return item ? item->GetWindowTextString() : CString(u"<missing>");
}
inline bool Visible(const CWnd& wnd, int id) {
    CWnd* item = wnd.GetDlgItem(id);
    return item && item->IsWindowVisible();
}
inline bool Enabled(const CWnd& wnd, int id) {
    CWnd* item = wnd.GetDlgItem(id);
    return item && item->IsWindowEnabled();
}
inline bool Checked(const CWnd& wnd, int id) {
    return wnd.IsDlgButtonChecked(id) == BST_CHECKED;
}
inline CScrollBar& Bar(const CWnd& wnd, int id) {
    auto* bar = dynamic_cast<CScrollBar*>(wnd.GetDlgItem(id));
    if (!bar) throw std::runtime_error("no scroll bar " + std::to_string(id));
    return *bar;
}
// A user's scroll action on a bar, as the bar reports it to its parent.
inline void Scroll(CWnd& parent, int barId, UINT code, UINT thumb = 0) {
    parent.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                       reinterpret_cast<LPARAM>(Bar(parent, barId).GetSafeHwnd()));
}
inline std::string ShotPath(const std::string& name) {
    return shots::Path(name + ".png");
}

class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        heron::RegisterStringTable();
        char pattern[] = "/tmp/gannet-screens-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_oldProfile = GetProfileFile();
        SetProfileFile(CString::FromUtf8(m_dir + "/cfmain.ini"));
    }
    ~ScreensTest() override {
        SetProfileFile(m_oldProfile);
        std::filesystem::remove_all(m_dir);
    }
    void WriteIncrement(const char16_t* value) {
        CWinAppProfile().WriteProfileString(u"Settings", u"Increment", value);
    }
    int ReadIncrement() { return CWinAppProfile().GetProfileInt(u"Settings", u"Increment", -1); }

    platform::ui::TestDriver driver;
    std::string m_dir;
    CString m_oldProfile;
};

}  // namespace screens_test
