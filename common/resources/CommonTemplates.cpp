// The library's dialog templates, added to its resource module when the library loads. A
// language module may hold its own copies under the same numbers; the chain finds those first.

#include <string>

#include "common/base/CommonLibrary.h"
#include "platform/ui/DialogTemplate.h"

namespace common::resources {
namespace {

// Names from CommonResourceIds.h are not expanded inside a raw string, so the numbers are written
// out and must be kept equal by hand: 6024 is IDD_MSG_DLG, and its ICON "6025" is IDI_MSG_WARNING.
// Coordinates are dialog units, which follow the FONT line, so another font or size rescales the
// whole box. The number -1 is shared by several fixed texts, so it cannot single one out; a text
// to be changed at run time needs its own number. In 6123, the edit boxes 6124 and 6133 fill the
// same rectangle within the tab control.
constexpr const char* kTemplates = R"(
6021 DIALOGEX 0, 0, 200, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    CTEXT           "", 6034, 10, 8, 180, 16
    EDITTEXT        6022, 10, 30, 180, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", IDOK, 40, 56, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 110, 56, 50, 14
END

6023 DIALOGEX 0, 0, 164, 74
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Password", -1, 7, 6, 150, 38
    EDITTEXT        6036, 17, 20, 130, 14, ES_PASSWORD | ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", IDOK, 20, 52, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 94, 52, 50, 14
END

6024 DIALOGEX 0, 0, 151, 98
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Titre a definir"
FONT 8, "MS Shell Dlg"
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 51, 60, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 51, 75, 50, 14
    CTEXT           "", 6033, 16, 10, 119, 8
    CTEXT           "", 6028, 16, 30, 119, 8
    CTEXT           "", 6030, 16, 40, 119, 8
    CTEXT           "", 6032, 16, 50, 119, 8
    ICON            "6025", 6029, 44, 7, 21, 20
    ICON            "6026", 6031, 65, 7, 21, 20
    ICON            "6038", 6037, 104, 9, 21, 20
END

6035 DIALOGEX 0, 0, 186, 90
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 36, 66, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 100, 66, 50, 14
END

6080 DIALOGEX 0, 0, 280, 212
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "", 6083, 10, 30, 100, 68
    LTEXT           "", 6084, 120, 30, 150, 10, NOT WS_VISIBLE
    LTEXT           "", 6081, 120, 40, 150, 10
    LTEXT           "", 6085, 120, 54, 150, 20
    LTEXT           "", 6082, 120, 80, 150, 10
    LTEXT           "", 6096, 10, 108, 40, 26
    LTEXT           "MANUFACTURER", -1, 55, 108, 90, 8
    LTEXT           "Sleep therapy devices", -1, 55, 118, 90, 8
    LTEXT           "1 Harbour Road", -1, 55, 126, 90, 8
    LTEXT           "Business park", -1, 55, 134, 90, 8
    LTEXT           "Europe", -1, 55, 142, 90, 8
    LTEXT           "", 6098, 150, 108, 1, 1
    LTEXT           "MANUFACTURING PLANT", -1, 160, 108, 110, 8
    LTEXT           "Device assembly plant", -1, 160, 118, 110, 8
    LTEXT           "12 Industry Street", -1, 160, 126, 110, 8
    LTEXT           "Industrial estate", -1, 160, 134, 110, 8
    LTEXT           "Europe", -1, 160, 142, 110, 8
    PUSHBUTTON      "Demo", 6097, 10, 188, 50, 14
    DEFPUSHBUTTON   "OK", IDOK, 150, 188, 60, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 215, 188, 55, 14
END

6099 DIALOGEX 0, 0, 386, 157
STYLE DS_MODALFRAME | WS_POPUP | WS_BORDER
FONT 8, "MS Shell Dlg"
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 133, 135, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 203, 135, 50, 14
END

6123 DIALOGEX 0, 0, 254, 250
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL         "", 6240, "SysTabControl32", WS_TABSTOP, 14, 10, 226, 207
    EDITTEXT        6124, 23, 28, 208, 161, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL
    EDITTEXT        6133, 23, 28, 208, 161, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL
    PUSHBUTTON      "", 6125, 23, 193, 20, 18, BS_ICON
    DEFPUSHBUTTON   "OK", IDOK, 67, 228, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 137, 228, 50, 14
END

6397 DIALOGEX 0, 0, 488, 228
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    CTEXT           "", 6396, 98, 10, 292, 10
    DEFPUSHBUTTON   "OK", IDOK, 220, 207, 50, 14
END
)";

// Exists for its constructor alone, which hands the whole script to the resource module in one
// call. It holds no data, so the registered templates do not depend on any member of it. A new
// dialog goes into the script above and needs no further call here.
struct TemplatesAtLoad {
    TemplatesAtLoad() {
        // Receives the message of a failed call; it is local, so the text is gone once the
        // constructor returns.
        std::string error;
        // The script is the library's own: a failure here is a fault of the build, seen by the
        // tests, and leaves the templates out rather than stopping the load.
        platform::ui::AddDialogTemplates(CommonResources(), kTemplates, &error);
    }
};

// Being at namespace scope, this object runs the constructor during static initialisation. The
// order between source files is not fixed by the language, so another file's static initialiser
// must not count on finding the templates already there.
const TemplatesAtLoad g_templates;

}  // namespace
}  // namespace common::resources
