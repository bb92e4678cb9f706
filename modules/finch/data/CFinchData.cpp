/*
 * Holds what one card brings back, keeps its sessions in start order and moves it to and from
 * archives and the text export. Card parsing and archive loading both fill the object through
 * AddSettings and AddSession, which store copies owned by the lists. A load first reads the stored
 * records, then hands the kept card image to CFinchSCard::ParseData, whose result takes their
 * place. Changes to the stored layout must therefore keep the reading and writing halves of
 * Serialize in the same order, and changes to AddSession affect both ways in.
 */
#include "modules/finch/data/CFinchData.h"

#include <array>
#include <memory>
#include <span>

#include "modules/finch/card/CFinchSCard.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/fixed/data/FixedErrorArea.h"
#include "modules/kit/fixed/data/FixedRecords.h"
#include "modules/kit/morvane/data/DataLists.h"
#include "platform/core/CArchive.h"

namespace finch {

IMPLEMENT_SERIAL_NAMED(CFinchData, "CFinchData", CObject, 1)

namespace {

using Column = modkit::TextColumn<CFinchSession>;

// "Number" ... "Patient pressure", "Average pressure".
const std::array<Column, 9> kExportColumns = modkit::fixed::SessionExportColumns<CFinchSession>(2479, 2669);

// The exact day values, whatever the dates' status.
double DayValue(const CMyOleDateTime& date) {
    return static_cast<DATE>(date);
}

// A count read from an archive; a negative one is no layout of this class.
int ReadCount(CArchive& ar) {
    // Checked before the count drives a loop: a negative one would otherwise pass as an empty list
    // and the fields after it would be read out of place.
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    return count;
}

}  // namespace

CFinchData::CFinchData() = default;

CFinchData::CFinchData(const CFinchData& other) : CFinchData() {
    *this = other;
}

CFinchData::~CFinchData() {
    DestroySettings();
    DestroySessions();
}

// The archive version is not copied, as it tells of this object's own last load; a
// copy-constructed object has 0.
CFinchData& CFinchData::operator=(const CFinchData& other) {
    if (this == &other) return *this;
    CBaseData::operator=(other);
    m_DownloadDate = other.m_DownloadDate;
    return *this;
}

int CFinchData::AddSettings(const CBaseSettings& settings) {
    auto copy = std::make_unique<CFinchSettings>();
    if (const auto* own = dynamic_cast<const CFinchSettings*>(&settings))
        *copy = *own;
    else
        copy->CBaseSettings::operator=(settings);
    m_Settings.push_back(std::move(copy));
    return static_cast<int>(m_Settings.size()) - 1;
}

// Searches from the end, so a session later than all stored ones finds its place at the first
// step. With starts 1, 2 and 3 stored, a new and different session starting at 2 passes 3, stops
// at the stored 2 and goes in behind it at index 2.
int CFinchData::AddSession(const CBaseSession& session) {
    auto copy = std::make_unique<CFinchSession>();
    if (const auto* own = dynamic_cast<const CFinchSession*>(&session))
        *copy = *own;
    else
        copy->CBaseSession::operator=(session);
    const double start = DayValue(copy->GetDateTime());
    for (std::size_t i = m_Sessions.size(); i-- > 0;) {
        // The reference is to the base class, so the comparison leaves out the pressures: sessions
        // that differ only there count as equal.
        const CBaseSession& stored = *m_Sessions[i];
        const double at = DayValue(stored.GetDateTime());
        if (at == start && stored == *copy) return -1;
        if (start >= at) {
            m_Sessions.insert(m_Sessions.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(copy));
            return static_cast<int>(i + 1);
        }
    }
    // Reached when the list is empty or the new session starts before all the others.
    m_Sessions.insert(m_Sessions.begin(), std::move(copy));
    return 0;
}

CFinchSession* CFinchData::GetFinchSession(int index) const {
    return modkit::morvane::ElementAt<CFinchSession>(m_Sessions, index);
}

CFinchSettings* CFinchData::GetSettings(int index) const {
    return modkit::morvane::ElementAt<CFinchSettings>(m_Settings, index);
}

int CFinchData::GetApparentSettingsCount() {
    return modkit::fixed::CountPrescriptions<CFinchSession>(GetSessionCount(),
                                                            [this](int i) { return GetFinchSession(i); });
}

// Counters are set by their number, while errors are added to the stacks one at a time in the
// order they were decoded.
bool CFinchData::SetErrorsStackAndCounterFromBuffer(CByteArray& buffer) {
    const modkit::fixed::ErrorArea area =
        modkit::fixed::DecodeErrorArea(buffer.GetData(), static_cast<std::size_t>(buffer.GetSize()));
    for (const auto& c : area.deviceCounters) SetDeviceErrorStackCounter(c.number, c.count);
    for (const auto& c : area.humidifierCounters) SetHHErrorStackCounter(c.number, c.count);
    for (const auto& e : area.deviceErrors)
        AddErrorToStack(
            CDeviceError(static_cast<CPAP_ERROR_NUMBER>(e.number), e.day, e.month, e.year, e.hour, e.minute));
    for (const auto& e : area.humidifierErrors)
        AddHHErrorToStack(
            CDeviceHHError(static_cast<CPAP_HH_ERROR>(e.number), e.day, e.month, e.year, e.hour, e.minute));
    return true;
}

void CFinchData::ASCIIExport(CString& text) {
    const std::span<const Column> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    // Lines follow the list's start order, and the header uses the same columns, so the two stay
    // aligned. The text is added to, not cleared first.
    for (const auto& s : m_Sessions)
        if (const auto* session = dynamic_cast<const CFinchSession*>(s.get()))
            modkit::AppendTextLine(text, columns, *session);
}

// The version number stands between the base data and the lists, so the base part is read before
// the version is known. Each list is preceded by its count.
void CFinchData::Serialize(CArchive& ar) {
    CBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion;
        ar << static_cast<int>(m_Sessions.size());
        for (auto& s : m_Sessions) s->Serialize(ar);
        ar << static_cast<int>(m_Settings.size());
        for (auto& s : m_Settings) s->Serialize(ar);
        SerializeErrorsCounter(ar);
        return;
    }
    ar >> m_nArchiveVersion;
    // A newer body would be read as this layout, field by field out of place.
    if (m_nArchiveVersion > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    DestroySessions();
    for (int i = 0, count = ReadCount(ar); i < count; ++i) {
        CFinchSession session;
        session.Serialize(ar);
        // Settings records where a session belongs: the oldest platform layout, never this module's.
        if (session.__SettingsIsSerialized()) AfxThrowArchiveException(CArchiveException::badSchema);
        // Stored sessions pass through the same ordering and duplicate check as those of a card,
        // so fewer may be kept than the count says.
        AddSession(session);
    }
    DestroySettings();
    for (int i = 0, count = ReadCount(ar); i < count; ++i) {
        CFinchSettings settings;
        settings.Serialize(ar);
        AddSettings(settings);
    }
    // Layout 1 ends after the settings; reading counters from it would run into whatever follows
    // in the archive.
    if (m_nArchiveVersion >= 2) SerializeErrorsCounter(ar);
    // A file of a data object that never had a card holds no image and nothing to rebuild.
    if (m_RawData.GetSize() == 0) return;
    // Parsing replaces this object's content, so it works from its own copy of the bytes and not
    // from the member.
    CByteArray image;
    image.Copy(m_RawData);
    if (CFinchSCard::ParseData(*this, image) != 0) AfxThrowArchiveException(CArchiveException::badSchema);
}

}  // namespace finch
