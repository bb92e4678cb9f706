#pragma once
// The settings sheet of a Tern device screen (command 13229) as every Tern module draws it: the
// kit's sheet under the title "setting change" (text 2523), its rows begun by the device's
// identity (date and time, model and software version, serial number, patient reference,
// inventory number, patient) and followed by the module's own rows for its model and mode.

#include <vector>

#include "modules/kit/reports/SettingsSheet.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CPDFDocument;

namespace modkit::tern {

class SettingsPrintout : public SheetIdentityTexts {
public:
    using Row = SettingsSheet::Row;
    using Rows = std::vector<Row>;

    // The device's patient block: UTF-16 texts, high byte first, the last name's 30 characters
    // before the first name's 20.
    static constexpr int kLastNameChars = 30;
    static constexpr int kFirstNameChars = 20;

    // The identity rows of `data` and its current settings; `modelText` names the model.
    template <class Data>
    static Rows HeadRows(Data& data, UINT modelText) {
        const auto& s = data.CurrentSettings();
        CByteArray block;
        data.GetInfosPat(block);
        return {
            {LoadText(kDateTimeText), s.GetDate().Format(kDateTimeFormatText)},
            {LoadText(kDeviceText), CString::Formatted(u"%s (%s)", LoadText(modelText), data.GetSoftwareVersion())},
            {LoadText(kSerialNumberText), data.GetSerialNumber()},
            {LoadText(kPatientReferenceText), s.GetPatientReference()},
            {LoadText(kInventoryNumberText), s.GetClientNumber()},
            {LoadText(kPatientText), PatientName(block)},
        };
    }

    // "last, first" from the patient block, each up to its first zero character and without
    // trailing blanks; what the block does not hold is left out; empty when both names are.
    static CString PatientName(const CByteArray& block);
    // "t min (m min)".
    static CString Minutes(DWORD time, DWORD maximum);
    // The sheet's title and `rows` on the document's current page from `y`, `rowAdvance` label
    // heights apart (Gannet's rows follow one apart, Petrel's two).
    static void Draw(CPDFDocument& document, double& y, const CString& font, const Rows& rows, double rowAdvance = 1);
};

}  // namespace modkit::tern
