/*
 * Turns the buffer filled by the device screen's worker into the session on display.
 * OnUpdateDisplay takes the guard and the buffer, parses a new session, builds the title, sets the
 * browsing buttons and asks for a repaint, which then reads m_pSession and m_Title. Without a data
 * object the session is still parsed and titled, but the steps that need the device's settings are
 * skipped.
 */
#include "modules/petrel/screens/CDisplaySessionView.h"

#include <algorithm>

#include "modules/kit/data/BilevelSessionRecord.h"
#include "modules/kit/data/IERatio.h"
#include "platform/ui/CDC.h"

namespace petrel {

namespace {

constexpr int kSessionText = 2504;
constexpr int kComplianceOnText = 2556;
constexpr std::size_t kCurrentHeaderBytes = CTernBilSession::kHeaderSize + CTernBilSession::kRunningSumsSize;

CString Text(int id) {
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

}  // namespace

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() {
    SetServiceWord(modkit::service::AccessWord(u"Petrel", u"ServiceAccessWord", u"quillet"));
}

CDisplaySessionView::~CDisplaySessionView() = default;

void CDisplaySessionView::OnUpdateDisplay() {
    if (!TakeUpdateGuard()) return;
    const CByteArray buffer = TakeBuffer();
    if (buffer.GetSize() == 0) {
        // Nothing new to show; the next update must not find the guard still set.
        EndSessionLoad();
        m_bUpdateGuard = false;
        return;
    }
    // The session in progress gets its real length: above 1 it is parsed with its running sums
    // and without a checksum.
    const DWORD currentLength = CurrentSessionSize();
    const bool current = currentLength != 0;
    // The length is doubled for the splice but given to the parser as it is: 300 goes to the
    // splice as 600 bytes.
    const CByteArray input =
        current ? modkit::SpliceCurrentSession(buffer, 2u * currentLength, kCurrentHeaderBytes) : buffer;

    // The old session goes first, so if parsing throws, the view has no session rather than a
    // stale one.
    m_pSession.reset();
    m_pSession = std::make_unique<CTernBilSession>(m_SessionNumber, input.GetData(), static_cast<int>(input.GetSize()),
                                                   nullptr, static_cast<unsigned long>(currentLength), 0);
    CTernBilSettings* settings = m_pData ? &m_pData->CurrentSettings() : nullptr;
    // The drawing picks its ST-only lines and curves by the session's own device type, so it is
    // set before any repaint.
    if (settings) m_pSession->GetSessionSettings().SetDeviceType(settings->GetDeviceType());

    CString title = Text(kSessionText);
    CString number;
    if (current) {
        // The session in progress bears the device's session count. With a count of 12 it is
        // number 12 and the newest stored one is 11, where Next is disabled below.
        if (settings) m_SessionNumber = static_cast<int>(settings->GetSessionCount());
        number.Format(u"%d", m_SessionNumber);
        title += number;
        title += u" - ";
        title += Text(kComplianceOnText);
        if (settings && !settings->IsOnline()) m_pSession->GetSessionSettings() = *settings;
    } else {
        EndSessionLoad();
        if (settings && m_SessionNumber == static_cast<int>(settings->GetSessionCount()) - 1)
            EnableItem(kNextButton, false);
        // Tests the session just parsed, so this must come after the parsing: one that is not
        // valid stops further browsing back.
        if (!CanGoBackFrom()) EnableItem(kPreviousButton, false);
        number.Format(u"%d", m_SessionNumber);
        title += number;
        // Stored sessions are added until number 1 has been shown; from then on the flag keeps
        // later browsing from adding them again.
        if (!m_bFirstSessionReached) {
            if (m_pData) m_pData->AddSession(m_pSession.get(), true);
            if (m_SessionNumber == 1) {
                m_bFirstSessionReached = true;
                EnableItem(kPreviousButton, false);
            }
        }
    }
    m_Title = title;
    // The duration is part of the key because the session in progress keeps its number while it
    // grows.
    RequestRepaint(DisplayKey(m_SessionNumber, m_pSession->GetDurationHour(), m_pSession->GetDurationMin()));
}

CString CDisplaySessionView::RatioText(int share) {
    return modkit::IERatioClassText(share);
}

CString CDisplaySessionView::StartDateText(const CMyOleDateTime& start, LANGID language) {
    // Only US English (1033) puts the month first: 5 March starts 03/05 there and 05/03 in other
    // languages, British English included.
    return start.Format(language == 1033 ? u"%m/%d/%Y" : u"%d/%m/%Y");
}

}  // namespace petrel
