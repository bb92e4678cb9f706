#pragma once
// The drawing steps every session display takes, whatever its rows: its colours, a line of text
// at a cursor that moves down, a label with its value at the value column, the widest of some
// labels, a block's bold heading, the hours of a span, and a histogram of the right-hand stack
// with its two captions. Each module's display says which rows and histograms it draws.

#include <initializer_list>
#include <memory>

#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "platform/core/CString.h"
#include "platform/ui/GdiTypes.h"

class CBrush;
class CDC;
class CFont;
class CPen;

namespace modkit::session_text {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 128, 64);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
// The central events' blue.
inline constexpr COLORREF kAzure = RGB(0, 128, 255);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);
inline constexpr COLORREF kCyan = RGB(0, 255, 255);
inline constexpr COLORREF kYellow = RGB(255, 255, 0);
inline constexpr COLORREF kGrey = RGB(192, 192, 192);

// A context set as the session displays draw on it (transparent background, a black pen, a white
// brush, black text), given back as it was when this goes.
class DisplayContext {
public:
    explicit DisplayContext(CDC* dc);
    ~DisplayContext();
    DisplayContext(const DisplayContext&) = delete;
    DisplayContext& operator=(const DisplayContext&) = delete;

private:
    CDC* m_dc;
    int m_saved;
    std::unique_ptr<CPen> m_pen;
    std::unique_ptr<CBrush> m_brush;
};

// The text at (x, y); the cursor moves down by its height, by half as much again for a row that
// ends a block (`wide`).
void Line(CDC* dc, int x, int& y, const CString& text, bool wide = false);
// A label at x (none when empty) and " : value" at x + column, as one line.
void LabelLine(CDC* dc, int x, int column, int& y, const CString& label, const CString& value, bool wide = false);
// The widest of the texts `ids` in the font selected.
int Widest(CDC* dc, std::initializer_list<int> ids);
// A grid value's line at y across `r` (from its left edge + 1) in `grey`, and its tick on the
// right edge (3 pixels each side) in `black`, which stays selected.
void GridLine(CDC* dc, const CRect& r, int y, CPen* grey, CPen* black);
// A line in `bold`, then `normal` selected.
void Header(CDC* dc, CFont* bold, CFont* normal, int x, int& y, const CString& text);
// Whole hours of a span, its days included.
int WholeHours(const CMyOleDateTimeSpan& span);

// The rows every session display writes alike: the usage "U : 7h05min" (whole hours, days
// included), the mean leak "L : 32 l/min  (0.53 l/s)" from hundredths of l/s, and the settings
// heading's count "(n changes) : ".
CString UsageLine(const CMyOleDateTimeSpan& usage);
CString LeakLine(double hundredthsPerSecond);
CString SettingsChangesText(int changes);

// The settings column's first rows at (x, y): the title in `bold` with its count of changes
// after it in `normal`, then the mode.
void SettingsHeading(CDC* dc, CFont* bold, CFont* normal, int x, int& y, int changes, const CString& mode);

// One histogram of the stack: its bars, its height, whether it is the distribution (end labels)
// or an hourly one (an hour a step), the caption above and the one below.
struct SessionHistogram {
    const HistogramBars& bars;
    int height;
    bool distribution;
    CString upper;
    CString lower;
};
// The histogram 220 wide at (left, top), `font` selected and the text extent `e` of " 000": its
// upper caption 1.5 lines above, the lower one centred a line below; the distribution's ends
// captioned `lowLabel`, `highLabel`.
void DrawSessionHistogram(CDC* dc, CFont* font, const CSize& e, const SessionHistogram& histogram, int left, int top,
                          const CString& lowLabel, const CString& highLabel);

}  // namespace modkit::session_text
