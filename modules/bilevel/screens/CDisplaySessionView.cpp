#include "modules/bilevel/screens/CDisplaySessionView.h"

#include <algorithm>

#include "modules/kit/data/BilevelSessionRecord.h"
#include "modules/kit/service/AccessWord.h"
#include "platform/core/Log.h"

namespace bilevel {

namespace {

constexpr UINT kSessionText = 2504;
constexpr UINT kComplianceOnText = 2556;
constexpr UINT kComplianceOffText = 2557;

// Whether the data holds this session already, valid or not: a session browsed to twice is
// filed once (the data refuses a second valid copy, not a second invalid one).
bool AlreadyFiled(const CBilevelData& data, const CBilevelSession& session) {
    for (int i = 0; const CBilevelSession* s = data.GetBilevelSession(i); ++i)
        if (*s == session) return true;
    for (int i = 0; const CBilevelSession* s = data.GetNotOKSession(i); ++i)
        if (*s == session) return true;
    return false;
}

}  // namespace

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() {
    SetServiceWord(modkit::service::AccessWord(u"Bilevel", u"ServiceAccessWord", u"quillet"));
}

CDisplaySessionView::~CDisplaySessionView() = default;

void CDisplaySessionView::SetCurrentSessionMode(bool current) {
    SessionDisplayFrame::SetCurrentSessionMode(current);
    m_bHasShown = false;
}

void CDisplaySessionView::EnableBrowse(bool previous, bool next) {
    EnableItem(kPreviousButton, previous);
    EnableItem(kNextButton, next);
}

CString CDisplaySessionView::TitleText(int number, bool current, bool compliance) {
    CString title = LoadText(kSessionText) + CString::Formatted(u"%d", number);
    if (current) title += CString(u" - ") + LoadText(compliance ? kComplianceOnText : kComplianceOffText);
    return title;
}

CByteArray CDisplaySessionView::CopyBuffer() const {
    CByteArray bytes;
    if (!m_pRawBuffer) return bytes;
    std::unique_lock<std::mutex> lock;
    if (m_pRawBufferLock) lock = std::unique_lock<std::mutex>(*m_pRawBufferLock);
    bytes.Copy(*m_pRawBuffer);
    return bytes;
}

void CDisplaySessionView::FileStoredSession() {
    if (m_bFirstSessionReached) return;
    if (m_pData && !AlreadyFiled(*m_pData, *m_pSession)) m_pData->AddSession(*m_pSession);
    if (m_nSessionIndex == 1) {
        // Session 1 ends this browse's filing.
        m_bFirstSessionReached = true;
        EnableItem(kPreviousButton, false);
    }
}

void CDisplaySessionView::OnUpdateDisplay() {
    if (!TakeUpdateGuard()) return;
    const CByteArray bytes = CopyBuffer();
    if (bytes.GetSize() == 0) {
        // Nothing to show: the load ends and the guard goes with it, or the display would stall.
        EndSessionLoad();
        m_bUpdateGuard = false;
        return;
    }
    const bool current = m_nCurrentSessionSize != 0;
    // An update the worker posted before it read the stored session asked for ("<<", ">>") still
    // finds the bytes of the one shown before: parsed, they would be shown and filed under the new
    // index. The worker posts again once it has read it.
    if (!current && !m_bSessionLoaded) {
        m_bUpdateGuard = false;
        return;
    }
    const CBILSettings* settings = m_pData ? &m_pData->CurrentSettings() : nullptr;
    if (current && settings) m_nSessionIndex = static_cast<int>(settings->GetSessionCount());

    // The parser reads no further than the copy; a short record comes back as the parser leaves it
    // (state 3). Number 0 would read the header alone.
    const int number = std::max(m_nSessionIndex, 1);
    m_pSession.reset();
    if (current) {
        // The device's header of the session in progress, its size in words, is followed by the
        // minutes, which the device keeps a byte a unit while it records them: with its running
        // sums the parser takes 120 bytes of the header, without them 84.
        const std::size_t deviceHeader = 2u * m_nCurrentSessionSize;
        const bool sums = deviceHeader >= CBilevelSession::kExtendedHeaderSize;
        const std::size_t parserHeader = sums ? CBilevelSession::kExtendedHeaderSize : CBilevelSession::kHeaderSize;
        const CByteArray input =
            deviceHeader >= CBilevelSession::kHeaderSize
                ? modkit::SpliceCurrentSession(bytes, deviceHeader, parserHeader, modkit::RunningMinutes::ValueBytes)
                : bytes;
        m_pSession =
            std::make_unique<CBilevelSession>(number, input.GetData(), static_cast<std::size_t>(input.GetSize()),
                                              m_nSessionSize, sums ? m_nCurrentSessionSize : 1ul, 0);
    } else {
        m_pSession = std::make_unique<CBilevelSession>(
            number, bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()), m_nSessionSize, 0ul, 0);
    }
    if (settings) m_pSession->GetSessionSettings().SetDeviceType(settings->GetDeviceType());

    if (current) {
        m_Title = TitleText(m_nSessionIndex, true, settings && settings->IsComplianceActivated());
        // Therapy stopped: the settings column shows the device's settings of now.
        if (settings && !settings->IsOnline()) m_pSession->GetSessionSettings() = *settings;
    } else {
        EndSessionLoad();
        // The newest stored session is the count - 1. One that is not valid still leads back to
        // the older ones: "<<" stays as the device screen left it.
        if (settings && m_nSessionIndex == static_cast<int>(settings->GetSessionCount()) - 1)
            EnableItem(kNextButton, false);
        m_Title = TitleText(m_nSessionIndex, false, false);
        FileStoredSession();
    }

    const bool changed = !m_bHasShown || *m_pSession != m_ShownSession;
    if (changed) {
        m_bHasShown = true;
        m_ShownSession = *m_pSession;
    }
    platform::Log(platform::LogLevel::Debug)
        << (changed ? "ID_UPDATE_DISPLAY in progress" : "ID_UPDATE_DISPLAY no need");
    RepaintIf(changed);
}

}  // namespace bilevel
