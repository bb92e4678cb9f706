#pragma once
// The rows a Morvane device screen's settings sheet (command 13229) begins with: the date and time
// of its settings, the model with the software version, the serial number, the patient reference,
// the inventory number, and the patient as the device's patient block names him. The module adds
// the rows of its model and mode behind them.

#include <vector>

#include "modules/kit/reports/SettingsSheet.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::morvane {

struct SheetIdentity : SheetIdentityTexts {
    // "last, first" from the patient block as a download keeps it (a byte a device unit, each
    // character two units, high byte first); empty when the block is too short to hold the names
    // or names nobody.
    static CString PatientName(const CByteArray& block);

    // The identity rows of `data` and its current settings; `modelText` names the model. The
    // patient row is left out when the data's patient block names nobody: a row of ", " says
    // nothing.
    template <class Data>
    static std::vector<SettingsSheet::Row> Rows(Data& data, UINT modelText) {
        const auto& s = data.CurrentSettings();
        std::vector<SettingsSheet::Row> rows = {
            {LoadText(kDateTimeText), s.GetDate().Format(kDateTimeFormatText)},
            {LoadText(kDeviceText), CString::Formatted(u"%s (%s)", LoadText(modelText), s.GetSoftVersion())},
            {LoadText(kSerialNumberText), data.GetSerialNumber()},
            {LoadText(kPatientReferenceText), s.GetPatientReference()},
            {LoadText(kInventoryNumberText), s.GetClientNumber()},
        };
        CByteArray block;
        data.GetInfosPat(block);
        const CString patient = PatientName(block);
        if (!patient.IsEmpty()) rows.push_back({LoadText(kPatientText), patient});
        return rows;
    }
};

}  // namespace modkit::morvane
