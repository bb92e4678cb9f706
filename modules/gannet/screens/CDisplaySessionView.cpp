#include "modules/gannet/screens/CDisplaySessionView.h"

#include <algorithm>

#include "platform/ui/CDC.h"

namespace gannet {

namespace {

constexpr int kSessionText = 2504;
constexpr int kComplianceOnText = 2556;
constexpr int kComplianceOffText = 2557;
// Where the parser looks for the minute records of each record version.
constexpr int kRecordsV0 = 76;
constexpr int kRecordsV1 = 80;
constexpr int kRecordsV2 = 100;
constexpr int kHeaderBytes = static_cast<int>(CTernAutoSession::kHeaderSize);
constexpr int kRecordCountAt = 44;

CString Text(int id) {
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

}  // namespace

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() = default;

CDisplaySessionView::~CDisplaySessionView() = default;

bool CDisplaySessionView::ParserInput(const CByteArray& buffer, int headerBytes, bool current, CByteArray& out,
                                      unsigned long& version) {
    const int n = static_cast<int>(buffer.GetSize());
    if (headerBytes < kHeaderBytes || n < headerBytes) return false;
    const BYTE* bytes = buffer.GetData();
    const int records = (bytes[kRecordCountAt] << 8 | bytes[kRecordCountAt + 1]) * 6;
    if (n - headerBytes < records) return false;

    int start = kRecordsV0;
    version = 0;
    if (current) {
        // The session in progress is not summed yet: never checked against its checksum.
        version = headerBytes >= kRecordsV2 ? 2 : 1;
        start = version == 2 ? kRecordsV2 : kRecordsV1;
    }
    // The header the parser knows, then the records where its version has them.
    const int kept = std::min(headerBytes, start);
    out.SetSize(start + records);
    std::fill(out.GetData(), out.GetData() + start, BYTE{0});
    std::copy(bytes, bytes + kept, out.GetData());
    std::copy(bytes + headerBytes, bytes + headerBytes + records, out.GetData() + start);
    return true;
}

bool CDisplaySessionView::CanGoBackFrom() const {
    if (!m_pSession) return false;
    // A session whose checksum alone failed still knows where the one before it lies; one that
    // did not come whole (its markers missing, its date unreadable) does not.
    const SESSION_STATE state = m_pSession->GetState();
    return state == SESSION_VALID || (state == SESSION_BAD_CHECKSUM && m_pSession->GetPreviousSessionPointer() != 0);
}

void CDisplaySessionView::OnUpdateDisplay() {
    if (!TakeUpdateGuard()) return;
    const CByteArray buffer = TakeBuffer();
    const bool current = CurrentSessionSize() != 0;
    CByteArray input;
    unsigned long version = 0;
    const int headerBytes = current ? static_cast<int>(2 * CurrentSessionSize()) : SessionSize();
    if (buffer.GetSize() == 0 || !ParserInput(buffer, headerBytes, current, input, version)) {
        // Nothing new to show; the next update must not find the guard still set.
        EndSessionLoad();
        m_bUpdateGuard = false;
        return;
    }

    m_pSession.reset();
    m_pSession = std::make_unique<CTernAutoSession>(m_SessionNumber, input.GetData(), static_cast<int>(input.GetSize()),
                                                    version, 0);
    CTernAutoSettings* settings = m_pData ? m_pData->GetCurrentSettings() : nullptr;
    if (settings) {
        m_pSession->GetSessionSettings().SetDeviceType(settings->GetDeviceType());
        // Pressures read in the unit the device shows them in.
        m_pSession->GetSessionSettings().SetPressureUnit(settings->GetPressureUnit());
    }

    CString title = Text(kSessionText);
    CString number;
    if (current) {
        if (settings) m_SessionNumber = static_cast<int>(settings->GetSessionCount());
        number.Format(u"%d", m_SessionNumber);
        title += number;
        title += u" - ";
        title += Text(settings && settings->IsComplianceActivated() ? kComplianceOnText : kComplianceOffText);
        if (settings && !settings->IsOnline()) m_pSession->GetSessionSettings() = *settings;
    } else {
        EndSessionLoad();
        if (settings && m_SessionNumber == static_cast<int>(settings->GetSessionCount()) - 1)
            EnableItem(kNextButton, false);
        if (!CanGoBackFrom()) EnableItem(kPreviousButton, false);
        number.Format(u"%d", m_SessionNumber);
        title += number;
        if (!m_bFirstSessionReached) {
            if (m_pData) m_pData->AddSession(m_pSession.get(), true);
            if (m_SessionNumber == 1) {
                m_bFirstSessionReached = true;
                EnableItem(kPreviousButton, false);
            }
        }
    }
    m_Title = title;
    RequestRepaint(DisplayKey(m_SessionNumber, m_pSession->GetDurationHour(), m_pSession->GetDurationMin()));
}

}  // namespace gannet
