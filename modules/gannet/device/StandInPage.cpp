/*
 * Paints a plain child page in one background colour and, on the page built with the identity
 * flag, an imitation of the device's display with the model name and identity rows beneath it.
 * Command 10028 reaches Refresh, which invalidates the window, and Windows then calls OnEraseBkgnd
 * and OnPaint. Values are read from the data object at paint time, so a refresh after the data has
 * changed is enough to show them.
 */
#include "modules/gannet/device/StandInPage.h"

#include "platform/core/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"

namespace gannet {

namespace {

constexpr UINT kRefresh = 10028;
constexpr COLORREF kBackground = RGB(228, 233, 235);
constexpr COLORREF kDisplay = RGB(169, 198, 167);
constexpr COLORREF kValue = RGB(10, 80, 161);

CString Label(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

StandInPage::StandInPage(CTernAutoData* data, bool showsIdentity) : m_pData(data), m_bShowsIdentity(showsIdentity) {
    MapCommand(kRefresh, &StandInPage::Refresh);
}

// The command can arrive before the window exists, so the handle is tested first. A hidden page is
// skipped because Windows paints it anyway when it is shown.
void StandInPage::Refresh() {
    if (m_hWnd && IsWindowVisible()) Invalidate();
}

BOOL StandInPage::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    // TRUE tells Windows that the background is done, so OnPaint draws straight on top of it.
    return TRUE;
}

void StandInPage::OnPaint() {
    // Constructed before the early return on purpose: it validates the update region, and without
    // it Windows would keep sending paint messages to a page that draws nothing.
    CPaintDC dc(this);
    if (!m_bShowsIdentity || !m_pData) return;
    const CTernAutoSettings& s = m_pData->CurrentSettings();
    CFont font;
    font.CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    VARIABLE_PITCH | FF_SWISS, u"Arial");
    CFont bold;
    bold.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS,
                    u"arial");
    // The first font is kept so that it can go back at the end. Both local fonts are destroyed
    // before the paint DC, and GDI does not delete a font that is still selected.
    CFont* old = dc.SelectObject(&bold);
    // The device's display: its LCD text, control codes as blanks, and the model under it.
    const CRect lcd(156, 136, 156 + 87 * 2, 136 + 61);
    dc.FillSolidRect(&lcd, kDisplay);
    CString line;
    for (int i = 0; i < s.GetLCD().GetLength(); ++i) {
        const char16_t c = s.GetLCD()[i];
        line += (c < 9 || c == u'*') ? u' ' : c;
    }
    // Blanks at either end would shift the centred text, so they go once the replaced codes have
    // become blanks.
    line.Trim();
    CRect text = lcd;
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(line, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const DeviceType type = s.GetDeviceType();
    const CString model = type == SOMNIVALE_BIRCH ? u"Birch" : type == SOMNIVALE_CEDAR ? u"Cedar" : u"UNKNOWN DEVICE";
    dc.TextOut(lcd.left + 60, lcd.bottom + 10, model);

    dc.SelectObject(&font);
    CString hours;
    // Hours are padded to five digits and minutes to two: 123 hours and 7 minutes read
    // "00123h07min".
    hours.Format(u"%05dh%02dmin", static_cast<int>(s.GetTimeCounterHour()), s.GetTimeCounterMinute());
    const struct {
        UINT label;
        CString value;
    } lines[] = {
        {2482, s.GetPatientReference()}, {2483, m_pData->GetSerialNumber()},   {2485, m_pData->GetSoftwareVersion()},
        {2484, s.GetClientNumber()},     {2430, hours},
    };
    int y = 300;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(20, y, Label(2487));
    y += 18;
    for (const auto& l : lines) {
        // The text colour stays in the DC, so it is set back to black for the label after the
        // value of the row above.
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(25, y, Label(l.label) + u" : ");
        dc.SetTextColor(kValue);
        dc.TextOut(180, y, l.value);
        y += 16;
    }
    dc.SelectObject(old);
}

}  // namespace gannet
