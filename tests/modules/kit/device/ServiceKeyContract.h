#pragma once
// Alt+S opens a device screen's service menu from wherever on the screen the user last clicked:
// the screen, a page, one of the page's buttons (which then holds the focus). Run on every
// module's device screen. The menu's first step is its access word: each Alt+S asks it once (the
// driver cancels the word's dialog, so nothing more happens); S alone asks nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/dialogs/CEditPassWord.h"
#include "platform/ui/CWnd.h"
#include "tests/support/TestDriver.h"

namespace servicekey {

using platform::ui::TestDriver;

inline long WordsAsked(const TestDriver& driver) {
    const std::vector<UINT>& shown = driver.DialogsShown();
    return std::count(shown.begin(), shown.end(), CEditPassWord::kTemplate);
}

// A click on `clicked` (at `at`, its centre by default), then S and Alt+S released to whichever
// window holds the focus, as the keyboard sends them.
inline void ExpectAltSAfterAClick(TestDriver& driver, CWnd* clicked, std::optional<CPoint> at = {}) {
    ASSERT_NE(clicked, nullptr);
    driver.Click(clicked, at);
    driver.Pump();
    const long before = WordsAsked(driver);
    driver.KeyUp(nullptr, 'S');
    driver.Pump();
    EXPECT_EQ(WordsAsked(driver), before) << "S without Alt";
    driver.KeyUp(nullptr, 'S', TestDriver::kAlt);
    driver.Pump();
    EXPECT_EQ(WordsAsked(driver), before + 1)
        << "Alt+S after a click on " << clicked->GetRuntimeClass()->m_lpszClassName;
}

// Alt+S released while `focused` (a page's button after its click) holds the focus.
inline void ExpectAltSFromTheFocus(TestDriver& driver, CWnd* focused) {
    ASSERT_NE(focused, nullptr);
    focused->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), focused);
    const long before = WordsAsked(driver);
    driver.KeyUp(nullptr, 'S', TestDriver::kAlt);
    driver.Pump();
    EXPECT_EQ(WordsAsked(driver), before + 1)
        << "Alt+S with the focus on " << focused->GetRuntimeClass()->m_lpszClassName;
}

// Alt+S released in each of `windows` (the screen's own and windows inside it), whatever holds
// the focus: the word asked once for each.
inline void ExpectAltSIn(TestDriver& driver, const std::vector<CWnd*>& windows) {
    for (CWnd* w : windows) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->GetRuntimeClass()->m_lpszClassName);
        const long before = WordsAsked(driver);
        driver.KeyUp(w, 'S', TestDriver::kAlt);
        driver.Pump();
        EXPECT_EQ(WordsAsked(driver), before + 1);
    }
}

// The whole screen of a module on the kit's device view: the screen, its main page and one of the
// page's buttons, the session display and its Cancel, each sent Alt+S; then a click on the page's
// background and a page button holding the focus, with the key where the keyboard sends it.
template <class View>
void ExpectAltSAcrossTheScreen(TestDriver& driver, View& view) {
    auto* page = view.Pages().MainPage();
    ASSERT_NE(page, nullptr);
    CWnd* button = page->Button(10034);
    CWnd* session = view.Pages().SessionDisplay();
    ASSERT_NE(session, nullptr);
    ExpectAltSIn(driver, {&view, page, button, session, session->GetDlgItem(IDCANCEL)});
    // Clear of the picture and its keys.
    ExpectAltSAfterAClick(driver, page, CPoint(3, 3));
    ExpectAltSFromTheFocus(driver, button);
}

}  // namespace servicekey
