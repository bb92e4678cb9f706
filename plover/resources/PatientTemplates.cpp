// The templates of the patient dialogs, added to the library's resource module when it loads.

#include <string>

#include "platform/ui/DialogTemplate.h"
#include "plover/resources/PloverLibrary.h"

namespace {

// The tpl delimiter is needed: "(Maiden Name)" and "(Middle Name)" contain a closing parenthesis
// followed by a quote, which would end a plain raw string. The numbers repeat the constants of
// PatientResourceIds.h, which text cannot refer to, so both must change together; 13421 is also
// PatientInformationsDlg::kTemplate. 13282 names a dialog and its title control without a clash,
// since controls are looked up within their dialog.
constexpr const char* kTemplates = R"tpl(
13421 DIALOGEX 0, 0, 250, 122
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Patient information", 13426, 7, 7, 236, 86
    LTEXT           "Last name", 13429, 15, 23, 82, 8
    EDITTEXT        13422, 100, 21, 135, 14, ES_AUTOHSCROLL
    LTEXT           "First name", 13427, 15, 40, 82, 8
    EDITTEXT        13423, 100, 38, 135, 14, ES_AUTOHSCROLL
    LTEXT           "Sleep specialist", 13430, 15, 57, 82, 8
    EDITTEXT        13424, 100, 55, 135, 14, ES_AUTOHSCROLL
    LTEXT           "General practitioner", 13428, 15, 74, 82, 8
    EDITTEXT        13425, 100, 72, 135, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", IDOK, 68, 101, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 132, 101, 50, 14
END

13282 DIALOGEX 0, 0, 300, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "New Patient profile", 13282, 10, 8, 200, 12
    LTEXT           "Last name", 13287, 10, 31, 72, 8
    EDITTEXT        13283, 85, 29, 120, 14, ES_AUTOHSCROLL
    LTEXT           "(Maiden Name)", 13288, 10, 49, 72, 8
    EDITTEXT        13284, 85, 47, 120, 14, ES_AUTOHSCROLL
    LTEXT           "(Middle Name)", 13289, 10, 67, 72, 8
    EDITTEXT        13285, 85, 65, 120, 14, ES_AUTOHSCROLL
    LTEXT           "First name", 13290, 10, 85, 72, 8
    EDITTEXT        13286, 85, 83, 120, 14, ES_AUTOHSCROLL
    LTEXT           "Patient ID", 13368, 10, 103, 72, 8
    EDITTEXT        13367, 85, 101, 120, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", IDOK, 60, 127, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 125, 127, 50, 14
END
)tpl";

// Shares its name with the struct in DeviceScreenTemplates.cpp; the unnamed namespace keeps the
// two apart, and without it the program would hold two different definitions of one type.
struct TemplatesAtLoad {
    TemplatesAtLoad() {
        std::string error;
        // The script is the library's own: a failure is a fault of the build, seen by the tests.
        platform::ui::AddDialogTemplates(plover::PloverResources(), kTemplates, &error);
    }
};

// Built for its side effect alone: constructing it registers both dialogs.
const TemplatesAtLoad g_templates;

}  // namespace
