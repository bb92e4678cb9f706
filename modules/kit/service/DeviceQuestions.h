#pragma once
// The questions a device screen asks before it changes the device, the same on every screen:
// the warning box ("Warning", the change, "Do you want to continue ?"), the edits of the
// identifiers the device keeps (inventory number, patient reference) with the characters it keeps
// for itself refused, and the patient reference a setup proposes.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDlgEdit;
class CWnd;

namespace modkit::service {

class DeviceQuestions {
public:
    static constexpr UINT kWarningKind = 2628;
    static constexpr UINT kChangeSettingsText = 2127;
    static constexpr UINT kContinueText = 2128;
    static constexpr UINT kEraseAllText = 2554;
    static constexpr UINT kInventoryNumberText = 2484;
    static constexpr UINT kPatientReferenceText = 2482;
    static constexpr int kInventoryLength = 10;
    static constexpr int kReferenceLength = 8;

    // The warning box: `firstLine`, `secondLine`, "Do you want to continue ?"; true on OK.
    static bool Confirm(const CString& secondLine, UINT firstLine = kChangeSettingsText);
    // An identifier's edit: at most `maxLength` characters, those the device keeps for itself
    // refused.
    static void PrepareIdentifierEdit(CDlgEdit& edit, UINT caption, const CString& value, int maxLength);
    // The edit shown; on OK `text` takes what was typed.
    static bool AskIdentifier(CWnd* parent, UINT caption, int maxLength, CString& text);
    // "R" and the last seven characters of the serial number, its trailing blanks removed first
    // unless `keepBlanks`.
    static CString ProposedPatientReference(const CString& serial, bool keepBlanks = false);
};

}  // namespace modkit::service
