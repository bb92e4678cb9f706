#include "modules/shrike/data/CTernStdData.h"

#include <array>
#include <span>

#include "modules/kit/data/TextExport.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/CArchive.h"

namespace shrike {

IMPLEMENT_SERIAL_NAMED(CTernStdData, "CTernStdData", CObject, 1)

namespace {

enum : UINT {
    kTextStateOK = 2528,
    kTextStateEmpty = 2672,
    kTextStateInvalid = 2673,
    kTextStateChecksum = 2674,
};

// The device counter that also counts as a humidifier counter, and that humidifier counter.
constexpr unsigned kSharedDeviceCounter = 3;
constexpr unsigned kSharedHHCounter = 104;
constexpr unsigned kHHCounters[] = {100, 101, 102, 103, 105};
constexpr int kErrorEntries = 6;
constexpr int kErrorEntryBytes = 6;
constexpr int kFirstHumidifierCode = 100;

template <class... A>
CString Cell(const char16_t* format, const A&... args) {
    CString text;
    text.Format(format, args...);
    return text;
}

CString Hours(const CMyOleDateTimeSpan& span) {
    return Cell(u"%02dh%02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                static_cast<int>(span.GetMinutes()));
}

CString StateText(SESSION_STATE state) {
    switch (state) {
        case SESSION_NOT_CHECKED:
            return LoadText(kTextStateEmpty);
        case SESSION_VALID:
            return LoadText(kTextStateOK);
        case SESSION_INVALID_DATE:
            return LoadText(kTextStateInvalid);
        case SESSION_BAD_CHECKSUM:
            return LoadText(kTextStateChecksum);
        default:
            return u"N/A";
    }
}

using Column = modkit::TextColumn<CTernStdSession>;

// The set pressure's column is titled as the set pressure it holds (string 2669 named the
// patient pressure, which the column does not carry).
const std::array<Column, 9> kExportColumns{{
    {2504, [](const CTernStdSession& s) { return Cell(u"%d", static_cast<int>(s.GetNumber())); }},
    {2490, [](const CTernStdSession& s) { return StateText(s.GetState()); }},
    {2491, [](const CTernStdSession& s) { return s.GetDateTime().FormatDate(0, 0); }},
    {2492, [](const CTernStdSession& s) { return s.GetDateTime().Format(u"%H:%M"); }},
    {2493, [](const CTernStdSession& s) { return Hours(s.GetGlobalDuration()); }},
    {2432, [](const CTernStdSession& s) { return Hours(s.GetUsingDuration()); }},
    {2571, [](const CTernStdSession& s) { return s.GetRampDuration().Format(u"%H:%M"); }},
    {2497, [](const CTernStdSession& s) { return Cell(u"%d", static_cast<int>(s.GetPressureUINT())); }},
    {2335, [](const CTernStdSession& s) { return Cell(u"%d", static_cast<int>(s.GetMeanPressureUINT())); }},
}};

}  // namespace

CTernStdData::CTernStdData() = default;

CTernStdData::CTernStdData(const CTernStdData& other) : CTernStdData() {
    *this = other;
}

CTernStdData::~CTernStdData() {
    DestroySettings();
    DestroySessions();
}

CTernStdData& CTernStdData::operator=(const CTernStdData& other) {
    if (this == &other) return *this;
    CTernBaseData::operator=(other);
    m_DownloadDate = other.m_DownloadDate;
    return *this;
}

CTernStdSettings* CTernStdData::GetCurrentSettings() {
    if (m_Settings.GetCount() == 0) return nullptr;
    return dynamic_cast<CTernStdSettings*>(m_Settings.GetAt(0));
}

void CTernStdData::ClearParsedData() {
    CTernBaseData::ClearParsedData();
}

bool CTernStdData::SetErrorsStackAndCounterFromBuffer(const CByteArray& buffer) {
    // A shorter buffer is read as far as it goes: what it lacks sets nothing.
    const auto at = [&](int offset) -> BYTE { return offset < buffer.GetSize() ? buffer[offset] : 0; };
    int offset = 1;
    for (unsigned n = 1; n <= 14; ++n, ++offset) {
        const BYTE value = at(offset);
        if (value == 0) continue;
        SetDeviceErrorStackCounter(n, value);
        if (n == kSharedDeviceCounter) SetHHErrorStackCounter(kSharedHHCounter, value);
    }
    for (const unsigned counter : kHHCounters) {
        if (const BYTE value = at(offset); value != 0) SetHHErrorStackCounter(counter, value);
        ++offset;
    }
    for (int e = 0; e < kErrorEntries; ++e, offset += kErrorEntryBytes) {
        const BYTE minute = at(offset);
        const BYTE hour = at(offset + 1);
        const BYTE day = at(offset + 2);
        const BYTE month = at(offset + 3);
        const BYTE year = at(offset + 4);
        const BYTE code = at(offset + 5);
        if (code == 0) continue;
        if (code < kFirstHumidifierCode)
            AddErrorToStack(
                new CTernDeviceError(static_cast<_Tern_CPAP_ERROR_NUMBER>(code), day, month, year, hour, minute),
                false);
        else
            AddHHErrorToStack(
                new CTernDeviceHHError(static_cast<_Tern_CPAP_HH_ERROR>(code), day, month, year, hour, minute), false);
    }
    return true;
}

int CTernStdData::GetApparentSettingsCount() {
    int count = 1;
    const CTernStdSession* previous = nullptr;
    for (int i = 0; i < GetSessionCount(); ++i) {
        const auto* s = dynamic_cast<const CTernStdSession*>(GetTernSession(i));
        if (!s || s->GetState() != SESSION_VALID) continue;
        if (previous && s->GetPressure() != previous->GetPressure()) ++count;
        previous = s;
    }
    return count;
}

void CTernStdData::ASCIIExport(CString& text) {
    const std::span<const Column> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    const auto line = [&](const CTernBaseSession* session) {
        if (const auto* s = dynamic_cast<const CTernStdSession*>(session)) modkit::AppendTextLine(text, columns, *s);
    };
    DateFilteredArray<CTernBaseSession>::PointerArray all;
    m_Sessions.GetAllElements(all);
    m_Sessions.GetOverlappedElements(all);
    for (int i = 0; i < all.GetSize(); ++i) line(all[i]);
    for (int i = 0; i < GetNotOKSessionCount(); ++i) line(GetNotOKSession(i));
}

void CTernStdData::Serialize(CArchive& ar) {
    CTernBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        ar << 0;
        return;
    }
    ar >> m_DeprecatedLayout;
    // A file of a data object that never had a card holds no image and nothing to rebuild.
    if (m_RawData.GetSize() == 0) return;
    if (CTernStdSCard::ParseData(*this, m_RawData) != 0) AfxThrowArchiveException(CArchiveException::badSchema);
}

}  // namespace shrike
