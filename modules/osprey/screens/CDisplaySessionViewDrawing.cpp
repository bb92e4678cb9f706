// The session display's painting: the title, the text columns and the one-minute curves in the
// curves pane.

#include <algorithm>

#include "modules/osprey/screens/CDisplaySessionView.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace osprey {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 64);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kLightBlue = RGB(0, 128, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);

CString L(int id) {
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

CString F(const char16_t* format, auto... values) {
    CString text;
    text.Format(format, values...);
    return text;
}

int Widest(CDC* dc, std::initializer_list<int> ids) {
    int w = 0;
    for (int id : ids) w = std::max(w, static_cast<int>(dc->GetTextExtent(L(id)).cx));
    return w;
}

// A label and its value on one line; the cursor moves down by the line's height (× 3/2 for the
// rows that end a block).
void Row(CDC* dc, int x, int column, int& y, const CString& label, const CString& value, bool wide = false) {
    if (!label.IsEmpty()) dc->TextOut(x, y, label);
    const CString text = CString(u" : ") + value;
    dc->TextOut(x + column, y, text);
    const int h = static_cast<int>(dc->GetTextExtent(text).cy);
    y += wide ? h * 3 / 2 : h;
}

void Header(CDC* dc, CFont* bold, int x, int& y, int id) {
    CFont* old = dc->SelectObject(bold);
    const CString text = L(id) + u" : ";
    dc->TextOut(x, y, text);
    y += static_cast<int>(dc->GetTextExtent(text).cy);
    dc->SelectObject(old);
}

}  // namespace

void CDisplaySessionView::DrawSession(CDC* dc) {
    const COspreySession* s = m_pSession.get();
    if (!s) return;
    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_BoldFont);
    const CRect d = m_DrawRect;
    const int x1 = d.left + 3;
    int y = d.top + 1;
    dc->TextOut(x1, y, m_Title);
    y += static_cast<int>(dc->GetTextExtent(m_Title).cy);

    const int l1 = Widest(dc, {2491, 2492, 2493});
    dc->SelectObject(&m_NormalFont);
    const bool shown = s->GetState() == SESSION_VALID || m_nCurrentSessionSize != 0;
    if (shown) {
        Row(dc, x1, l1, y, L(2491), StartDateText(s->GetDateTime(), m_wLanguage));
    } else {
        dc->TextOut(x1 + l1, y, L(2673));
        y += static_cast<int>(dc->GetTextExtent(L(2673)).cy);
    }
    Row(dc, x1, l1, y, L(2492),
        shown ? F(u"%02d:%02d", s->GetDateTime().GetHour(), s->GetDateTime().GetMinute()) : CString(u"00:00"));
    Row(dc, x1, l1, y, L(2493), F(u"%02d:%02d", int{s->GetDurationHour()}, int{s->GetDurationMin()}), true);

    Header(dc, &m_BoldFont, x1, y, 2423);
    // Usage in total hours: a day or more keeps its hours.
    const int usageHours = s->GetDureeUtileHeure();
    const int usageMinutes = s->GetDureeUtileMinute();
    const int x0 = x1;
    auto line = [&](const CString& text, bool wide = false) {
        dc->TextOut(x0, y, text);
        const int h = static_cast<int>(dc->GetTextExtent(text).cy);
        y += wide ? h * 3 / 2 : h;
    };
    line(L(2432) + u" : " + F(u"%dh%02dmin", usageHours, usageMinutes));
    line(L(2260) + u" : " + F(u" %dmin", static_cast<int>(s->GetTempsEnInfo01())));
    line(L(2852) + u" : " + F(u" %dmin", static_cast<int>(s->GetTimeInRampe())), true);

    Header(dc, &m_BoldFont, x1, y, 2511);
    const COspreySettings& settings = s->GetSessionSettings();
    const bool cmH2O = settings.GetPressureUnit() == 0;
    const double factor = cmH2O ? 0.1 : (static_cast<int>(settings.GetPressureUnit()) == 1 ? 0.098 : 0.1);
    const CString unit = cmH2O ? u"cmH2O" : u"hPA";
    line(L(2335) + u" : " + F(u"%.01f%s", s->GetPressionmoyenneSeance() * factor, unit.GetString()));
    const double leak = s->GetFuitemoyenneSeance() / 100.0;
    line(L(2342) + u" : " + F(u"%.0f", leak * 60) + u" " + L(2680) + u"  (" + F(u"%.02f", leak) + u" " + L(2501) + u")",
         true);

    Header(dc, &m_BoldFont, x1, y, 2646);
    const int l2 = Widest(dc, {2520, 2039, 2035, 2041, 2038});
    const struct {
        int label;
        unsigned count;
        COLORREF colour;
    } events[] = {{2520, s->GetNombrePauseSncObs(), kBlue},    {2038, s->GetNombrePauseSncCent(), kLightBlue},
                  {2039, s->GetNombreHypopneeSncObs(), kBlue}, {2041, s->GetNombreHypopneeSncCent(), kLightBlue},
                  {2035, s->GetNombreRonflementSnc(), kGreen}, {2499, s->GetNombreRunSnc(), kBlack}};
    for (const auto& e : events) {
        const COLORREF old = dc->SetTextColor(e.colour);
        Row(dc, x1, l2, y, L(e.label), F(u"%d", static_cast<int>(e.count)));
        dc->SetTextColor(old);
    }
    dc->SelectObject(oldFont);
    DrawCurves(dc);
}

void CDisplaySessionView::DrawCurves(CDC* dc) {
    const COspreySession* s = m_pSession.get();
    if (!m_ChartFrame.GetSafeHwnd()) return;
    CRect pane;
    m_ChartFrame.GetWindowRect(&pane);
    ScreenToClient(&pane);
    if (pane.Width() <= 2 || pane.Height() <= 8) return;
    const auto& pressure = s->GetPressureChannel();
    const auto& leak = s->GetLeakChannel();
    const auto& events = s->GetEventChannel();
    const double count = static_cast<double>(std::max<std::size_t>(pressure.size(), 2));
    // Four bands: pressure, leak, events, the sixth channel.
    const int band = pane.Height() / 4;
    CPen grey(PS_SOLID, 1, kGrey), red(PS_SOLID, 2, kRed), blue(PS_SOLID, 1, kBlue), magenta(PS_SOLID, 1, kMagenta),
        black(PS_SOLID, 1, kBlack);
    CPen* old = dc->SelectObject(&grey);
    for (int k = 1; k < 4; ++k) {
        dc->MoveTo(pane.left, pane.top + k * band);
        dc->LineTo(pane.right, pane.top + k * band);
    }
    const double zero = 0;
    const double minP = m_nMinPressureLimit, maxP = m_nMaxPressureLimit;
    const DisplayCoef p(CRect(pane.left, pane.top, pane.right, pane.top + band), zero, count, minP, maxP);
    const double maxLeak = 100;
    const DisplayCoef l(CRect(pane.left, pane.top + band, pane.right, pane.top + 2 * band), zero, count, zero, maxLeak);
    const CRect eventBand(pane.left, pane.top + 2 * band, pane.right, pane.top + 3 * band);
    const double maxEvents = 15;
    const DisplayCoef e(eventBand, zero, count, zero, maxEvents);
    auto curve = [&](const COspreySession::Channel& values, const DisplayCoef& c, CPen* pen, double top,
                     double bottom) {
        dc->SelectObject(pen);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double v = std::clamp(static_cast<double>(values[i]), bottom, top);
            const int x = c.X(static_cast<double>(i)), yy = c.Y(v);
            if (i == 0)
                dc->MoveTo(x, yy);
            else
                dc->LineTo(x, yy);
        }
    };
    curve(pressure, p, &red, maxP, minP);
    curve(leak, l, &magenta, maxLeak, zero);
    // Apnoeas and hypopnoeas as marks inside their band.
    dc->SelectObject(&blue);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const int apnoeas = events[i] & 0x0F;
        const int hypopnoeas = (events[i] >> 4) & 0x0F;
        const int x = e.X(static_cast<double>(i));
        if (apnoeas) {
            dc->MoveTo(x, e.Y(0));
            dc->LineTo(x, e.Y(std::min(apnoeas, 15)));
        }
        if (hypopnoeas) {
            dc->MoveTo(x + 1, e.Y(0));
            dc->LineTo(x + 1, e.Y(std::min(hypopnoeas, 15)));
        }
    }
    dc->SelectObject(&black);
    dc->MoveTo(pane.left, pane.bottom - 1);
    dc->LineTo(pane.right, pane.bottom - 1);
    dc->SelectObject(old);
}

}  // namespace osprey
