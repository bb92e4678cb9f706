#pragma once
// Dialog templates: the numbered layouts dialogs and form views are built from, in dialog units
// of the template's font. They are resources (ResourceType::Dialog) of the module that owns them,
// found through the resource chain, so a language module's copy under the same number wins.
//
// The bytes of a template are UTF-8 text in the resource-script form of a dialog:
//
//     DIALOGEX 0, 0, 224, 256
//     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     CAPTION "Set date and time"
//     FONT 8, "MS Shell Dlg"
//     BEGIN
//         GROUPBOX        "", 13417, 14, 20, 196, 208
//         EDITTEXT        13415, 60, 234, 16, 14, ES_NUMBER
//         DEFPUSHBUTTON   "OK", IDOK, 30, 236, 50, 14
//         CONTROL         "", 13420, "msctls_trackbar32", TBS_BOTH | WS_TABSTOP, 10, 10, 100, 15
//     END
//
// (an id before DIALOGEX is allowed and ignored; "#define NAME value" lines name numbers). Each
// statement keeps its default styles (WS_CHILD | WS_VISIBLE, and e.g. WS_TABSTOP for buttons);
// the styles written are added to them, "NOT x" takes x away. Positions are x, y, width,
// height in dialog units. Base units come from the template font at 96 dpi; MS Shell Dlg 8 is
// drawn in Liberation Sans (Arial metrics), whose base units are 6 x 13 pixels, as the original's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

struct DialogItem {
    CString className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "SCROLLBAR", or another class
    CString text;       // caption; for icons and bitmaps the resource number
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    CString caption;
    int pointSize = 8;
    CString face = u"MS Shell Dlg";
    int weight = 400;
    bool italic = false;
    std::vector<DialogItem> items;

    // nullopt, with the reason in `error`, for text that is not one template.
    static std::optional<DialogTemplate> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToText() const;
    std::vector<BYTE> ToBytes() const;
    const DialogItem* Find(int id) const;
};

// Parses a script of templates, each "<id> DIALOGEX ... END", and adds them to the table under
// their numbers. False, with the reason, when any of them does not parse (none is added then).
bool AddDialogTemplates(ResourceTable& table, std::string_view script, std::string* error = nullptr);
// Template `id` from the chain (or only from `module`); nullopt when none holds it or it is
// damaged.
std::optional<DialogTemplate> FindDialogTemplate(UINT id, const ResourceModule* module = nullptr);

// Pixels per 4 horizontal / 8 vertical dialog units of a template font, at 96 dpi.
CSize DialogBaseUnits(const CString& face, int pointSize, int weight = 400, bool italic = false);
CRect DialogUnitsToPixels(const CRect& dialogUnits, CSize baseUnits);

}  // namespace platform::ui
