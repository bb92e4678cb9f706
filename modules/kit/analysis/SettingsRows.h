#pragma once
// The rows the Morvane reports show a settings record in ("Latest settings for the period", a
// settings change of the settings report): a caption and a text each; each module builds its own
// from its record, and all of them show a missing record as the same single row.

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"

namespace modkit {

struct SettingsRow {
    CString caption;
    CString text;
};

// "No data available", its text one blank.
inline SettingsRow NoSettingsRow() {
    return {LoadText(2614), CString(u" ")};
}

}  // namespace modkit
