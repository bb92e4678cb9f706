// The templates of the device dialogs, added to the library's resource module when it loads.

#include <string>

#include "platform/ui/DialogTemplate.h"
#include "plover/resources/PloverLibrary.h"

namespace {

constexpr const char* kTemplates = R"tpl(
13411 DIALOGEX 0, 0, 224, 256
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Date/Hour"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "PC Date/Hour", 10088, 14, 7, 196, 9
    GROUPBOX        "", 13417, 14, 20, 196, 208
    PUSHBUTTON      "<<<<<", 13413, 22, 29, 40, 11
    PUSHBUTTON      ">>>>>", 13414, 162, 29, 40, 11
    LTEXT           "Time", 10093, 14, 236, 30, 8
    EDITTEXT        13415, 46, 234, 14, 12, ES_CENTER
    CTEXT           ":", -1, 60, 236, 6, 8
    EDITTEXT        13416, 66, 234, 14, 12, ES_CENTER
    LTEXT           "hh       mn", -1, 47, 247, 40, 8
    DEFPUSHBUTTON   "OK", IDOK, 92, 234, 36, 14
    PUSHBUTTON      "PC Date/Hour", 13412, 131, 234, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 184, 234, 34, 14
END

13018 DIALOGEX 0, 0, 234, 105
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Time shift", 13005, 14, 10, 206, 55
    COMBOBOX        13010, 50, 32, 40, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        13013, 100, 32, 80, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "OK", IDOK, 52, 80, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 132, 80, 50, 14
END

13176 DIALOGEX 0, 0, 170, 174
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    CTEXT           "Maintenance card", 13005, 10, 8, 150, 10
    GROUPBOX        "Device type", 13230, 14, 24, 142, 112
    AUTORADIOBUTTON "Somnivale Alder", 13036, 28, 40, 120, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Somnivale Birch", 13037, 28, 59, 120, 10
    AUTORADIOBUTTON "Somnivale Cedar", 13038, 28, 78, 120, 10
    AUTORADIOBUTTON "Somnivale Maple", 13039, 28, 97, 120, 10
    AUTORADIOBUTTON "Somnivale MapleST", 13040, 28, 116, 120, 10
    DEFPUSHBUTTON   "OK", IDOK, 24, 150, 50, 14, WS_GROUP
    PUSHBUTTON      "Cancel", IDCANCEL, 96, 150, 50, 14
END
)tpl";

struct TemplatesAtLoad {
    TemplatesAtLoad() {
        std::string error;
        // The script is the library's own: a failure is a fault of the build, seen by the tests.
        platform::ui::AddDialogTemplates(plover::PloverResources(), kTemplates, &error);
    }
};

const TemplatesAtLoad g_templates;

}  // namespace
