#pragma once
// What the programmed-set dialogs' tests of every module share: the next date-and-hour dialog
// answered as the clinician does.

#include <gtest/gtest.h>

#include <optional>

#include "plover/dialogs/SetHourDlg.h"
#include "tests/support/TestDriver.h"

namespace screenkit {

// The next SetHourDlg answers `date` (its day on the calendar, its hour and minute typed), or is
// cancelled.
inline void AnswerSetDate(platform::ui::TestDriver& driver, std::optional<CMyOleDateTime> date) {
    driver.OnNextDialog([&driver, date](CDialog& d) {
        auto* hour = dynamic_cast<SetHourDlg*>(&d);
        ASSERT_NE(hour, nullptr);
        if (!date) {
            driver.ClickDlgItem(&d, IDCANCEL);
            return;
        }
        hour->m_Calendar.SetDateProg(*date);
        CString text;
        text.Format(u"%02d", date->GetHour());
        d.SetDlgItemText(SetHourDlg::IDC_HOUR, text);
        text.Format(u"%02d", date->GetMinute());
        d.SetDlgItemText(SetHourDlg::IDC_MINUTE, text);
        driver.ClickDlgItem(&d, IDOK);
    });
}

}  // namespace screenkit
