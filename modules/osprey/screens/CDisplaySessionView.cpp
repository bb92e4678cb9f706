#include "modules/osprey/screens/CDisplaySessionView.h"

#include "common/base/CDM.h"

namespace osprey {

namespace {

constexpr int kSessionText = 2504;
constexpr int kComplianceOnText = 2556;
constexpr int kComplianceOffText = 2557;

CString Text(int id) {
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

}  // namespace

DisplayCoef::DisplayCoef(const CRect& rect, const double& xMin, const double& xMax, const double& yMin,
                         const double& yMax) {
    const double left = rect.left + 1.0;
    const double right = rect.right;
    const double top = rect.top + 1.0;
    const double bottom = rect.bottom - 1.0;
    const double xSpan = xMax - 1 - xMin;
    const double ySpan = yMax - yMin;
    // One point or a flat range: everything on the left edge, or on the bottom.
    if (xSpan != 0) {
        m_dXFactor = (right - left) / xSpan;
        m_dXOffset = (left * (xMax - 1) - right * xMin) / xSpan;
    } else {
        m_dXOffset = left;
    }
    if (ySpan != 0) {
        m_dYFactor = (top - bottom) / ySpan;
        m_dYOffset = (bottom * yMax - top * yMin) / ySpan;
    } else {
        m_dYOffset = bottom;
    }
    m_dLeft = left;
    m_dRight = right;
    m_dBottom = bottom;
    m_dTop = top;
}

int DisplayCoef::X(double value) const {
    return CDM::Round(value * m_dXFactor + m_dXOffset);
}

int DisplayCoef::Y(double value) const {
    return CDM::Round(value * m_dYFactor + m_dYOffset);
}

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() = default;

CDisplaySessionView::~CDisplaySessionView() {
    delete m_pLoadedSession;
}

void CDisplaySessionView::Refresh() {
    ++m_nRefreshes;
    // A direct refresh (the device screen's browse) is never dropped by a pending paint.
    m_bUpdateGuard = false;
    OnUpdateDisplay();
}

void CDisplaySessionView::EnableBrowse(bool previous, bool next) {
    m_bPreviousEnabled = previous;
    m_bNextEnabled = next;
    EnableItem(kPreviousButton, previous);
    EnableItem(kNextButton, next);
}

CString CDisplaySessionView::TitleText(int number, bool current, bool compliance) {
    CString title = Text(kSessionText);
    CString n;
    n.Format(u"%d", number);
    title += n;
    if (current) {
        title += u" - ";
        title += Text(compliance ? kComplianceOnText : kComplianceOffText);
    }
    return title;
}

CString CDisplaySessionView::StartDateText(const CMyOleDateTime& start, LANGID language) {
    // US English (primary language 9, sublanguage 1) puts the month first.
    const bool us = (language & 0x3FF) == 9 && (language >> 10) == 1;
    return start.Format(us ? u"%m/%d/%Y" : u"%d/%m/%Y");
}

void CDisplaySessionView::OnUpdateDisplay() {
    const bool current = m_nDisplayMode == CURRENT_SESSION;
    if (m_Mode != current || !m_bHasShown) {
        SetCurrentSessionMode(current);
        // This device's display has no export of its own.
        ShowItem(kExportButton, false);
    }
    if (m_bUpdateGuard.exchange(true)) return;
    CByteArray bytes;
    if (m_copyBuffer) m_copyBuffer(bytes);
    if (bytes.GetSize() == 0) {
        // Nothing new; the next update must not find the guard still set.
        if (!current) EndSessionLoad();
        m_bUpdateGuard = false;
        return;
    }
    if (!current && !m_bSessionRead) {
        m_bUpdateGuard = false;
        return;
    }
    // A buffer shorter than the record it holds keeps the last picture.
    const INT_PTR headerBytes = current ? m_nSessionSize : m_nSessionSize / 2;
    if (headerBytes <= 0 || bytes.GetSize() < headerBytes) {
        m_bUpdateGuard = false;
        return;
    }
    const int number = current && m_pData ? static_cast<int>(m_pData->CurrentSettings().GetSessionCount())
                                          : std::max(m_nSessionIndex, 1);
    auto* session = new COspreySession(static_cast<unsigned>(std::max(number, 1)), bytes.GetData(),
                                       static_cast<std::size_t>(bytes.GetSize()), static_cast<int>(headerBytes), 0, 0);
    delete m_pLoadedSession;
    m_pLoadedSession = session;

    const COspreySettings* settings = m_pData ? &m_pData->CurrentSettings() : nullptr;
    if (current) {
        m_nSessionIndex = number;
        if (settings && !settings->IsOnline()) session->GetSessionSettings() = *settings;
        m_Title = TitleText(m_nSessionIndex, true, settings && settings->IsComplianceActivated());
    } else {
        EndSessionLoad();
        EnableItem(kPreviousButton, m_bPreviousEnabled && session->GetState() == SESSION_VALID);
        EnableItem(kNextButton, m_bNextEnabled);
        m_Title = TitleText(m_nSessionIndex, false, false);
        const bool changed = !m_bHasShown || *session != m_displayedSession;
        // The same session read again (a refresh) is not filed twice.
        if (!m_bFirstSessionReached && changed) {
            if (m_pData) m_pData->AddSession(*session);
            if (m_nSessionIndex == 1) m_bFirstSessionReached = true;
        }
    }
    if (!m_bHasShown || *session != m_displayedSession) {
        m_bHasShown = true;
        m_displayedSession = *session;
        if (GetSafeHwnd()) InvalidateRect(&m_DrawRect, TRUE);
        if (!GetSafeHwnd() || !IsWindowVisible()) m_bUpdateGuard = false;
    } else {
        m_bUpdateGuard = false;
    }
}

}  // namespace osprey
