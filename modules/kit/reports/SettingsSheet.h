#pragma once
// The settings sheet a device screen prints (command 13229): a title over a coloured bar, then
// one label and value a row. Which rows a sheet has is each module's; how it is laid out and how
// its document is made is the same for every device screen.

#include <functional>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CPDFDocument;

namespace modkit {

// The texts of the identity rows every device's sheet begins with.
struct SheetIdentityTexts {
    static constexpr UINT kTitleText = 2523;  // "setting change"
    static constexpr UINT kDateTimeText = 2617;
    static constexpr UINT kDateTimeFormatText = 2351;
    static constexpr UINT kDeviceText = 2487;
    static constexpr UINT kSerialNumberText = 2483;
    static constexpr UINT kPatientReferenceText = 2482;
    static constexpr UINT kInventoryNumberText = 2484;
    static constexpr UINT kPatientText = 2077;
};

class SettingsSheet {
public:
    struct Row {
        CString label;
        CString value;
    };

    static constexpr double kTitleSize = 10;
    static constexpr double kRowSize = 8;
    static constexpr double kBarHeight = 4;
    static constexpr double kBarGap = 15;     // from the bar to the first row
    static constexpr double kLabelLeft = 40;  // from the sheet's left edge
    static constexpr double kValueLeft = 240;
    static constexpr double kInsetLeft = 20;  // a sheet that starts below the top of the page

    // Draws on the document's current page from `y`: 0 is the top of the page; a sheet started
    // anywhere else starts there, 20 points further right. `y` comes back as the top of the first
    // row. Rows follow `rowAdvance` label heights apart. Nothing without a PDF writer.
    static void Draw(CPDFDocument& document, double& y, const CString& font, const CString& title,
                     const std::vector<Row>& rows, double rowAdvance = 1);

    // A new PDF file at `path` (protected only when `protect` is 1), in `language`, with `font`
    // for the margin texts, drawn by `draw` from the top of the first page. 1 when it was written;
    // 0 when the file could not be made (the document tells why) or a PDF failure stopped it,
    // whose text is shown in an error box: nothing is left at the path then.
    static int MakePdf(const CString& path, int protect, WORD language, const CString& font,
                       const std::function<void(CPDFDocument& document, double& y)>& draw);
};

}  // namespace modkit
