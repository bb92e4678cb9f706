/*
 * Turns the bytes the worker reads from the device into a session the screen can show. An update
 * copies the shared buffer, refuses it if it is empty, not yet loaded or too short, parses the
 * rest, sets title and buttons, and asks for a repaint when the session differs from the last one
 * shown. A non-zero m_nCurrentSessionSize means the session in progress; zero means browsing
 * stored sessions, which are also filed in the data. The device screen must set the buffer, its
 * lock, the sizes and the index before an update. DisplayCoef separately maps data values to
 * pixels.
 */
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

// For a rectangle from 0 to 101 both ways, x from 0 to 101 and y from 0 to 99, the drawable pixels
// are 1 to 101 across and 1 to 100 down. The factors come out as 1 and -1 and the offsets as 1 and
// 100, so X(0) is 1, X(100) is 101, Y(0) is 100 and Y(99) is 1.
DisplayCoef::DisplayCoef(const CRect& rect, const double& xMin, const double& xMax, const double& yMin,
                         const double& yMax) {
    const double left = rect.left + 1.0;
    const double right = rect.right;
    const double top = rect.top + 1.0;
    const double bottom = rect.bottom - 1.0;
    // xMax is one past the last point, as a count of points would be, while yMax is itself a value
    // on the axis.
    const double xSpan = xMax - 1 - xMin;
    const double ySpan = yMax - yMin;
    // One point or a flat range: everything on the left edge, or on the bottom.
    if (xSpan != 0) {
        m_dXFactor = (right - left) / xSpan;
        m_dXOffset = (left * (xMax - 1) - right * xMin) / xSpan;
    } else {
        // The factor keeps its initial 0, so the offset alone places every value and no division
        // by zero takes place.
        m_dXOffset = left;
    }
    if (ySpan != 0) {
        // Negative for a rising range, because pixel rows grow downwards.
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

// Nothing is clamped: a value outside the range given to the constructor lands outside the
// rectangle.
int DisplayCoef::X(double value) const {
    return CDM::Round(value * m_dXFactor + m_dXOffset);
}

int DisplayCoef::Y(double value) const {
    return CDM::Round(value * m_dYFactor + m_dYOffset);
}

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() = default;

CDisplaySessionView::~CDisplaySessionView() = default;

void CDisplaySessionView::SetCurrentSessionMode(bool current) {
    SessionDisplayFrame::SetCurrentSessionMode(current);
    // Done after the base has switched mode, so that the button ends up hidden whatever the base
    // did with it.
    ShowItem(kExportButton, false);
    // Makes the next update count as changed even if its session equals the one displayed before
    // the switch.
    m_bHasShown = false;
}

void CDisplaySessionView::StartSessionLoad() {
    if (m_nCurrentSessionSize == 0) SessionDisplayFrame::StartSessionLoad();
}

void CDisplaySessionView::EndSessionLoad() {
    if (m_nCurrentSessionSize == 0) SessionDisplayFrame::EndSessionLoad();
}

// The flags are kept besides the buttons because OnUpdateDisplay needs them to set the buttons
// again once a stored session has loaded.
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

CDisplaySessionView::StartRows CDisplaySessionView::StartTexts(const COspreySession& session, bool currentSession,
                                                               LANGID language) {
    // A session in progress passes whatever its state, so its start can be shown while it is still
    // being recorded.
    if (session.GetState() != SESSION_VALID && !currentSession) return {std::nullopt, u"00:00"};
    // A start the record does not hold (nothing recorded yet) is left blank rather than drawn as
    // an invalid date and a time of -1:-1.
    const CMyOleDateTime& start = session.GetDateTime();
    if (start.GetStatus() != COleDateTime::valid) return {CString(), CString()};
    return {StartDateText(start, language), CString::Formatted(u"%02d:%02d", start.GetHour(), start.GetMinute())};
}

// The lock is held for the copy alone, and parsing then works on bytes the worker cannot change.
// Without a buffer the result is empty, which OnUpdateDisplay takes as nothing new.
CByteArray CDisplaySessionView::CopyBuffer() const {
    CByteArray bytes;
    if (!m_pRawBuffer) return bytes;
    if (m_pRawBufferLock) {
        const std::lock_guard<std::mutex> lock(*m_pRawBufferLock);
        bytes.Copy(*m_pRawBuffer);
    } else {
        bytes.Copy(*m_pRawBuffer);
    }
    return bytes;
}

INT_PTR CDisplaySessionView::ClaimedSize(const CByteArray& bytes) {
    constexpr INT_PTR kBlockCountByte = 44;
    if (bytes.GetSize() < kBlockCountByte + 2) return static_cast<INT_PTR>(COspreySession::kHeaderSize);
    // The count is stored high byte first: 0x01 then 0x2C means 300 minute blocks. A buffer too
    // short to hold both bytes claims the header only.
    const INT_PTR blocks = bytes[kBlockCountByte] << 8 | bytes[kBlockCountByte + 1];
    return static_cast<INT_PTR>(COspreySession::kHeaderSize) +
           blocks * static_cast<INT_PTR>(COspreySession::kMinuteBlockSize);
}

namespace {

// Whether the data already holds this session: a browse read again never files it twice.
bool AlreadyFiled(const COspreyData& data, const COspreySession& session) {
    // The cast serves the lookups below, which only compare and change nothing.
    auto& d = const_cast<COspreyData&>(data);
    for (int i = 0; i < d.GetSessionCount(); ++i)
        if (const COspreySession* s = d.GetOspreySession(i); s && *s == session) return true;
    // Sessions filed as not OK are searched too, or a faulty one would not be recognised when
    // browsed again.
    for (int i = 0; i < d.GetNotOKSessionCount(); ++i)
        if (const COspreySession* s = d.GetNotOKSession(i); s && *s == session) return true;
    return false;
}

}  // namespace

void CDisplaySessionView::OnUpdateDisplay() {
    // From here on the guard is held, and each early return below clears it; a new one must do the
    // same or later updates may be turned away.
    if (!TakeUpdateGuard()) return;
    const bool current = m_nCurrentSessionSize != 0;
    const CByteArray bytes = CopyBuffer();
    if (bytes.GetSize() == 0) {
        // Nothing new; the next update must not find the guard still set.
        EndSessionLoad();
        m_bUpdateGuard = false;
        return;
    }
    // A stored session's update before the worker has read it holds the last one's bytes.
    if (!current && !m_bSessionLoaded) {
        m_bUpdateGuard = false;
        return;
    }
    // A buffer shorter than the record it claims (its header and the minutes the header counts)
    // keeps the last picture.
    const INT_PTR headerBytes = current ? m_nSessionSize : m_nSessionSize / 2;
    // For a stored session m_nSessionSize is halved, so 1200 asks for at least 600 bytes, and a
    // size of 0 or 1 is refused here.
    if (headerBytes <= 0 || bytes.GetSize() < headerBytes || bytes.GetSize() < ClaimedSize(bytes)) {
        m_bUpdateGuard = false;
        return;
    }
    const COspreySettings* settings = m_pData ? &m_pData->CurrentSettings() : nullptr;
    // The session in progress takes its number from the device's session count; without data the
    // index stays as the screen set it.
    if (current && settings) m_nSessionIndex = static_cast<int>(settings->GetSessionCount());
    // The index is raised to at least 1 before the cast, since a negative one would become a huge
    // unsigned number.
    auto session = std::make_unique<COspreySession>(static_cast<unsigned>(std::max(m_nSessionIndex, 1)),
                                                    bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()),
                                                    static_cast<int>(headerBytes), 0, 0);
    if (current) {
        // When the settings are not marked online, they replace those parsed with the record.
        if (settings && !settings->IsOnline()) session->GetSessionSettings() = *settings;
        m_Title = TitleText(m_nSessionIndex, true, settings && settings->IsComplianceActivated());
    } else {
        // The load is ended first, so the button states set next are the ones that remain. An
        // invalid session blocks the way further back even when an older one exists.
        EndSessionLoad();
        EnableItem(kNextButton, m_bNextEnabled);
        EnableItem(kPreviousButton, m_bPreviousEnabled && session->GetState() == SESSION_VALID);
        m_Title = TitleText(m_nSessionIndex, false, false);
        // Sessions are filed only until number 1 has been reached. The flag is set after the
        // filing, so session 1 itself is still added, and its previous button is switched off
        // again.
        if (!m_bFirstSessionReached) {
            if (m_pData && !AlreadyFiled(*m_pData, *session)) m_pData->AddSession(*session);
            if (m_nSessionIndex == 1) {
                m_bFirstSessionReached = true;
                EnableItem(kPreviousButton, false);
            }
        }
    }
    m_pSession = std::move(session);
    const bool changed = !m_bHasShown || *m_pSession != m_displayedSession;
    if (changed) {
        m_bHasShown = true;
        // A copy is kept because the device screen may drop m_pSession when it changes mode, and
        // the next update still needs something to compare with.
        m_displayedSession = *m_pSession;
    }
    RepaintIf(changed);
}

}  // namespace osprey
