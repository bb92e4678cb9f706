// The templates of the device dialogs, added to the library's resource module when it loads.

#include <string>

#include "platform/ui/DialogTemplate.h"
#include "plover/resources/PloverLibrary.h"

namespace {

// One script in resource-compiler syntax, a block for each dialog: number, position and size in
// dialog units, styles, then the controls in tab order. Dialog code reaches a control by its
// number, so a number changed here must change there too; -1 marks labels and frames that need no
// lookup. Control numbers must be unique only within a dialog: 13005 is a frame in 13018 and a
// title in 13176. WS_GROUP on the first radio button opens a group and the next WS_GROUP closes
// it, which keeps the choices exclusive; the radio buttons of 13253 form one group although two
// frames hold them.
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

13268 DIALOGEX 0, 0, 387, 307
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Device", -1, 7, 7, 373, 174
    LTEXT           "Informations stack :", -1, 14, 20, 120, 8
    LTEXT           "1", -1, 20, 32, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10049, 30, 32, 74, 8
    LTEXT           "Message", 10051, 108, 32, 262, 8
    LTEXT           "2", -1, 20, 43, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10053, 30, 43, 74, 8
    LTEXT           "Message", 10057, 108, 43, 262, 8
    LTEXT           "3", -1, 20, 54, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10063, 30, 54, 74, 8
    LTEXT           "Message", 10068, 108, 54, 262, 8
    LTEXT           "4", -1, 20, 65, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10080, 30, 65, 74, 8
    LTEXT           "Message", 10085, 108, 65, 262, 8
    LTEXT           "5", -1, 20, 76, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10090, 30, 76, 74, 8
    LTEXT           "Message", 10094, 108, 76, 262, 8
    LTEXT           "Errors stack :", -1, 14, 100, 120, 8
    LTEXT           "1", -1, 20, 112, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10100, 30, 112, 74, 8
    LTEXT           "Message", 10103, 108, 112, 262, 8
    LTEXT           "2", -1, 20, 123, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10107, 30, 123, 74, 8
    LTEXT           "Message", 10108, 108, 123, 262, 8
    LTEXT           "3", -1, 20, 134, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10111, 30, 134, 74, 8
    LTEXT           "Message", 10115, 108, 134, 262, 8
    LTEXT           "4", -1, 20, 145, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10118, 30, 145, 74, 8
    LTEXT           "Message", 10120, 108, 145, 262, 8
    LTEXT           "5", -1, 20, 156, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10124, 30, 156, 74, 8
    LTEXT           "Message", 10126, 108, 156, 262, 8
    GROUPBOX        "Humidifier", -1, 7, 188, 373, 92
    LTEXT           "Errors stack :", -1, 14, 201, 120, 8
    LTEXT           "1", -1, 20, 213, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10050, 30, 213, 74, 8
    LTEXT           "Message", 10052, 108, 213, 262, 8
    LTEXT           "2", -1, 20, 224, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10054, 30, 224, 74, 8
    LTEXT           "Message", 10058, 108, 224, 262, 8
    LTEXT           "3", -1, 20, 235, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10064, 30, 235, 74, 8
    LTEXT           "Message", 10069, 108, 235, 262, 8
    LTEXT           "4", -1, 20, 246, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10081, 30, 246, 74, 8
    LTEXT           "Message", 10086, 108, 246, 262, 8
    LTEXT           "5", -1, 20, 257, 8, 8
    LTEXT           "mm/dd/yyyy hh:mm", 10091, 30, 257, 74, 8
    LTEXT           "Message", 10095, 108, 257, 262, 8
    DEFPUSHBUTTON   "OK", IDOK, 168, 286, 50, 14
END

13273 DIALOGEX 0, 0, 394, 293
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Device", -1, 7, 7, 380, 170
    LTEXT           "Informations stack :", -1, 14, 19, 120, 8
    LISTBOX         13274, 14, 30, 366, 60, LBS_NOSEL | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Errors stack :", -1, 14, 98, 120, 8
    LISTBOX         13275, 14, 109, 366, 60, LBS_NOSEL | WS_VSCROLL | WS_TABSTOP
    GROUPBOX        "Humidifier", -1, 7, 183, 380, 84
    LTEXT           "Errors stack :", -1, 14, 195, 120, 8
    LISTBOX         13276, 14, 206, 366, 55, LBS_NOSEL | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "OK", IDOK, 172, 273, 50, 14
END

13442 DIALOGEX 0, 0, 196, 129
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Technical support reserved options", -1, 14, 10, 168, 86
    AUTORADIOBUTTON "Informations and errors Stack", 13369, 28, 26, 140, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Calibrations", 13373, 28, 43, 140, 10
    AUTORADIOBUTTON "Serial Number and Time Counter", 13372, 28, 60, 140, 10
    AUTORADIOBUTTON "Device setup", 13370, 28, 77, 140, 10
    DEFPUSHBUTTON   "OK", IDOK, 36, 106, 50, 14, WS_GROUP
    PUSHBUTTON      "Cancel", IDCANCEL, 110, 106, 50, 14
END

13418 DIALOGEX 0, 0, 186, 129
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Serial Number", -1, 20, 22, 60, 8
    EDITTEXT        13419, 86, 20, 84, 14, ES_AUTOHSCROLL
    LTEXT           "Hour Counter", -1, 20, 52, 60, 8
    EDITTEXT        13420, 86, 50, 60, 14, ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL
    LTEXT           "h", -1, 150, 52, 10, 8
    DEFPUSHBUTTON   "OK", IDOK, 30, 100, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 106, 100, 50, 14
END

13464 DIALOGEX 0, 0, 186, 90
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Set Streaming Mode", -1, 14, 10, 158, 42
    AUTOCHECKBOX    "Select Streaming @ 25Hz", 13003, 30, 28, 126, 10
    DEFPUSHBUTTON   "OK", IDOK, 30, 66, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 106, 66, 50, 14
END

13452 DIALOGEX 0, 0, 140, 212
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "_Hidden Options", -1, 8, 7, 124, 160
    AUTORADIOBUTTON "_Prepare before expedition", 13453, 16, 20, 110, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "_Errors&&Infos messages", 13454, 16, 34, 110, 10
    AUTORADIOBUTTON "_SRAM dump file", 13455, 16, 48, 110, 10
    AUTORADIOBUTTON "_Advanced parameters", 13456, 16, 62, 110, 10
    AUTORADIOBUTTON "_Sampling", 13457, 16, 76, 110, 10
    AUTORADIOBUTTON "_Command sending", 13458, 16, 90, 110, 10
    AUTORADIOBUTTON "_No compliance wait", 13459, 16, 104, 110, 10
    AUTORADIOBUTTON "_Motor parameters", 13460, 16, 118, 110, 10
    AUTORADIOBUTTON "_Last settings buffer", 13461, 16, 132, 110, 10
    AUTORADIOBUTTON "_Send RAM copy", 13462, 16, 146, 110, 10
    AUTOCHECKBOX    "_RLT Record all Commands", 13463, 16, 172, 110, 10, WS_GROUP
    DEFPUSHBUTTON   "_OK", IDOK, 12, 190, 50, 14, WS_GROUP
    PUSHBUTTON      "_Cancel", IDCANCEL, 78, 190, 50, 14
END

13253 DIALOGEX 0, 0, 441, 205
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    CTEXT           "Erasing data", 13261, 10, 8, 421, 12
    GROUPBOX        "", -1, 10, 24, 421, 96
    GROUPBOX        "", -1, 10, 124, 421, 50
    AUTORADIOBUTTON "Erasing sessions only.", 13256, 96, 34, 320, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Erasing sessions and global data.", 13257, 96, 74, 320, 10
    AUTORADIOBUTTON "New patient and complete reconfiguration of the device.", 13258, 96, 144, 320, 10
    LTEXT           "Same patient", 13255, 18, 64, 70, 12
    LTEXT           "", 13260, 108, 46, 316, 24
    LTEXT           "", 13263, 108, 86, 316, 24
    ICON            "6025", 13264, 18, 136, 21, 20
    LTEXT           "New patient", 13254, 44, 142, 48, 12
    DEFPUSHBUTTON   "OK", IDOK, 150, 182, 60, 14, WS_GROUP
    PUSHBUTTON      "Cancel", IDCANCEL, 230, 182, 60, 14
END

13443 DIALOGEX 0, 0, 134, 167
STYLE DS_MODALFRAME | WS_POPUP
CAPTION ""
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "_Sélection des voies", -1, 10, 7, 114, 128
    AUTOCHECKBOX    "_Check1", 13444, 24, 22, 80, 10
    AUTOCHECKBOX    "_Check2", 13445, 24, 36, 80, 10
    AUTOCHECKBOX    "_Check3", 13446, 24, 50, 80, 10
    AUTOCHECKBOX    "_Check4", 13447, 24, 64, 80, 10
    AUTOCHECKBOX    "_Check5", 13448, 24, 78, 80, 10
    AUTOCHECKBOX    "_Check6", 13449, 24, 92, 80, 10
    AUTOCHECKBOX    "_Check7", 13450, 24, 106, 80, 10
    AUTOCHECKBOX    "_Check8", 13451, 24, 120, 80, 10
    DEFPUSHBUTTON   "_OK", IDOK, 10, 144, 50, 14
    PUSHBUTTON      "_Cancel", IDCANCEL, 74, 144, 50, 14
END
)tpl";

// Registers the whole script from its constructor while the library loads. To the compiler the
// script is plain text, so a mistyped control or a missing END comes to light only when
// AddDialogTemplates reads it. PloverResources() keeps its table in a function-local static, built
// on the first call, so this works whichever source file's globals are set up first; kTemplates is
// a constant and is ready before any constructor runs. The accented caption in 13443 makes the
// text non-ASCII, so the bytes passed on depend on the encoding this file is saved and compiled
// in.
struct TemplatesAtLoad {
    TemplatesAtLoad() {
        std::string error;
        // The script is the library's own: a failure is a fault of the build, seen by the tests.
        platform::ui::AddDialogTemplates(plover::PloverResources(), kTemplates, &error);
    }
};

// Exists for its constructor's effect; nothing reads it afterwards. The order in which different
// source files build such globals is not fixed, so no other global's constructor may count on
// these templates being present. In a static library the linker could leave this object file out
// when nothing refers to it, and the dialogs with it.
const TemplatesAtLoad g_templates;

}  // namespace
