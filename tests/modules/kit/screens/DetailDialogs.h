#pragma once
// What the session detail dialogs' tests do: a control's text and whether it shows, and a dialog
// run modally, looked at (and grabbed for the gallery when named) before OK closes it.

#include <string>
#include <utility>

#include "platform/ui/CDialog.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace kit_test {

inline std::string ItemText(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.ToUtf8();
}

inline bool ItemShown(CWnd& d, int id) {
    CWnd* c = d.GetDlgItem(id);
    return c && c->IsWindowVisible();
}

template <class Check>
INT_PTR RunDetailDialog(platform::ui::TestDriver& driver, CDialog& dialog, Check check, const char* shot = nullptr) {
    driver.OnNextDialog([&](CDialog& d) {
        check(d);
        if (shot) driver.GrabToPng(&d, shots::Path(shot));
        driver.ClickDlgItem(&d, IDOK);
    });
    return dialog.DoModal();
}

}  // namespace kit_test
