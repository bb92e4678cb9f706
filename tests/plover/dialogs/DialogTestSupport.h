#pragma once
// What the device-dialog tests share: the string table registered, a driver, the text of a
// control, and where the pictures of the dialogs are written for a look (tests/support/Shots.h).

#include <gtest/gtest.h>

#include <string>

#include "heron/resources/ProgramResources.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace dialog_test {

inline CString ItemText(const CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item ? item->GetWindowTextString() : CString(u"<missing>");
}

inline bool Enabled(const CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowEnabled();
}

inline bool Visible(const CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowVisible();
}

inline CComboBox& Combo(const CWnd& dialog, int id) {
    auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(id));
    if (!combo) throw std::runtime_error("no combo box " + std::to_string(id));
    return *combo;
}

// The entries of a list, in order.
inline std::vector<CString> Entries(const CComboBox& combo) {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetLBText(i));
    return out;
}

inline CString Selected(const CComboBox& combo) {
    const int sel = combo.GetCurSel();
    return sel < 0 ? CString() : combo.GetLBText(sel);
}

inline std::string ShotPath(const std::string& name) {
    return shots::Path(name + ".png");
}

// The dialog's client size in pixels must be its template size in dialog units.
inline void ExpectTemplateSize(CDialog& d, int cxUnits, int cyUnits) {
    CRect client;
    d.GetClientRect(&client);
    CRect units(0, 0, cxUnits, cyUnits);
    d.MapDialogRect(&units);
    EXPECT_EQ(client.Width(), units.Width()) << d.GetTemplateID();
    EXPECT_EQ(client.Height(), units.Height()) << d.GetTemplateID();
}

class DeviceDialogs : public ::testing::Test {
protected:
    DeviceDialogs() { heron::RegisterStringTable(); }
    platform::ui::TestDriver driver;
};

}  // namespace dialog_test
