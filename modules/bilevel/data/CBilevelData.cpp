/*
 * Holds the sessions and settings of one device and fills them from a device image, a card image
 * or an archive. SortSessionFromDLD picks the parser for raw data, and Serialize rebuilds the
 * lists from a file. Device images reach the lists through InsertSession and archives through
 * AddSession; both store copies, with valid sessions kept apart from the others. The lists own
 * their elements, so the pointers handed out by the getters last only as long as the lists stay
 * unchanged.
 */
#include "modules/bilevel/data/CBilevelData.h"

#include <memory>
#include <span>

#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/kit/data/BilevelTextColumns.h"
#include "modules/kit/morvane/data/DataLists.h"
#include "modules/kit/morvane/data/DeviceImageWalk.h"
#include "platform/core/CArchive.h"

namespace bilevel {

// Data files have the class created by the quoted name, so that name has to stay even if the C++
// class is renamed or moved.
IMPLEMENT_SERIAL_NAMED(CBilevelData, "CBilevelData", CObject, 1)

namespace {

// The smallest archive a session or a settings record can take: what a count read from a file
// is bounded by before anything is built for it.
constexpr ULONGLONG kLeastSessionBytes = 12;
constexpr ULONGLONG kLeastSettingsBytes = 4;

const auto kExportColumns =
    modkit::BilevelExportColumns<CBilevelSession, CBILSettings>({.number = 2479, .apneas = 2520, .hypopneas = 2521});

}  // namespace

CBilevelData::CBilevelData() = default;

// The loaded version is not part of the assignment, so a copy starts with 0 there.
CBilevelData::CBilevelData(const CBilevelData& other) : CBilevelData() {
    *this = other;
}

CBilevelData& CBilevelData::operator=(const CBilevelData& other) {
    if (this == &other) return *this;
    // The reminder dates go with the copy: a card read handed to the frame kept none.
    AssignModuleFields(other, ReminderDates::Copied);
    return *this;
}

CBilevelData::~CBilevelData() {
    DestroySettings();
    DestroySessions();
}

int CBilevelData::AddSession(const CBaseSession& session) {
    if (!dynamic_cast<const CBilevelSession*>(&session)) return -1;
    // Only the valid list is searched: two equal sessions that are not valid are both kept.
    for (const auto& held : m_Sessions)
        if (*held == session) return -1;
    return modkit::morvane::FileSessionCopy<CBilevelSession>(m_Sessions, m_NotOKSessions, session);
}

void CBilevelData::InsertSession(const CBilevelSession& session, int index) {
    modkit::morvane::InsertSessionCopy(m_Sessions, m_NotOKSessions, session, index);
}

int CBilevelData::AddSettings(const CBaseSettings& settings) {
    return modkit::morvane::AddSettingsCopy<CBILSettings>(m_Settings, settings);
}

CBilevelSession* CBilevelData::GetBilevelSession(int index) const {
    return modkit::morvane::ElementAt<CBilevelSession>(m_Sessions, index);
}

CBilevelSession* CBilevelData::GetNotOKSession(int index) const {
    return modkit::morvane::ElementAt<CBilevelSession>(m_NotOKSessions, index);
}

CBILSettings* CBilevelData::GetSettings(int index) const {
    return modkit::morvane::ElementAt<CBILSettings>(m_Settings, index);
}

void CBilevelData::ClearParsedData() {
    CBaseData::ClearParsedData();
    ClearModuleFields();
}

// The settings-change marks sit in the runs signal. A single session marked at minutes 0, 90 and
// 200 gives 1 + 2 = 3 periods.
int CBilevelData::GetApparentSettingsCount() {
    return modkit::morvane::ApparentSettingsCount<CBilevelSession>(
        m_Sessions, [](const CBilevelSession& s) -> const auto& { return s.GetSignal(CBilevelSession::SIGNAL_RUNS); });
}

void CBilevelData::ASCIIExport(CString& text) {
    const std::span<const modkit::TextColumn<CBilevelSession>> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    // Valid sessions come first and the others after them, so the lines need not follow one time
    // order.
    for (const auto* list : {&m_Sessions, &m_NotOKSessions})
        for (const auto& s : *list)
            if (const auto* b = dynamic_cast<const CBilevelSession*>(s.get()))
                modkit::AppendTextLine(text, columns, *b);
    text += u"\r\n";
}

int CBilevelData::SortSessionFromDLD() {
    if (m_RawData.GetSize() == 0) return -1;
    int result = 0;
    // The first byte decides the format: the device mark means a device image, anything else is
    // taken as a card image. The size check above makes this read possible.
    if (m_RawData[0] != modkit::morvane::DownloadImageHead::kDeviceMark) {
        // The card parser reads its own copy: a refused card leaves this object as it was.
        CByteArray image;
        image.Copy(m_RawData);
        CBilevelSCard::ParseData(*this, image);
    } else {
        result = ParseDeviceImage();
    }
    // Runs after a failed walk too, because the sessions read up to that point are kept.
    modkit::morvane::SortValidSessions(m_Sessions);
    return result;
}

// Hands the walk three callbacks: one empties the lists, one builds a session from its bytes and
// one files it. Filing at index 0 puts each valid session ahead of those filed before it.
int CBilevelData::ParseDeviceImage() {
    return modkit::morvane::WalkDeviceImage(
        m_RawData, m_nTotalSessionsCount, [this] { DestroySessions(); },
        [this](unsigned number, const BYTE* bytes, std::size_t count, std::size_t headerBytes) {
            // The last two zeros choose a finished record, whose checksum is verified, and the
            // device's 16-bit minutes instead of the card's single bytes.
            CBilevelSession session(static_cast<int>(number), bytes, count, static_cast<int>(headerBytes), 0, 0);
            if (m_DeviceType != DEVICE_TYPE_NONE) session.GetSessionSettings().SetDeviceType(m_DeviceType);
            return session;
        },
        [this](const CBilevelSession& session) { InsertSession(session, 0); }, m_InfosPat);
}

// Marks the data as modified only when a date was recovered, so that the new date gets saved.
void CBilevelData::RecoverFirstCompliance() {
    if (modkit::morvane::RecoverFirstCompliance(m_DateTime1stCompliance, m_RawData,
                                                m_CurrentSettings.GetPatientReference()))
        m_bModified = true;
}

void CBilevelData::Serialize(CArchive& ar) {
    CBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        StoreModuleBody<CBilevelSession>(ar, m_nOutClassVersion);
    } else {
        int version = 0;
        ar >> version;
        // A newer body would be read as this layout, field by field out of place.
        if (version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
        m_nLoadedVersion = version;
        ar >> m_InventoryNumber;
        int sessions = 0;
        ar >> sessions;
        if (sessions < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        // A count of 1000 needs at least 12000 bytes left in the file; a damaged count is refused
        // before the loop starts building sessions.
        ar.RequireBytes(static_cast<ULONGLONG>(sessions), kLeastSessionBytes);
        DestroySessions();
        // The oldest layout: settings records where the sessions stand, told by the session's
        // reader from more than the first value it meets.
        bool older = false;
        int olderCount = 0, olderVersion = 0, olderType = 0;
        for (int i = 0; i < sessions; ++i) {
            CBilevelSession session;
            session.Serialize(ar);
            // The session reader has already consumed the settings count and the first record's
            // version and device type. They are carried over here because the archive cannot be
            // asked for them again.
            if (session.__SettingsIsSerialized()) {
                older = true;
                olderCount = session.__SettingsGetSize();
                olderVersion = session.__SettingsGetClassVersion();
                olderType = session.__SettingsGetDeviceType();
                break;
            }
            session.GetSessionSettings().SetDeviceType(m_DeviceType);
            // Files each session by state again and drops one equal to a valid session already
            // held, so the lists may end up shorter than the stored count.
            AddSession(session);
        }
        int settings = olderCount;
        // In the oldest layout the count was consumed above; reading it again would shift every
        // later field.
        if (!older) ar >> settings;
        if (settings < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        ar.RequireBytes(static_cast<ULONGLONG>(settings), kLeastSettingsBytes);
        DestroySettings();
        for (int i = 0; i < settings; ++i) {
            CBILSettings record(MORVANE_MAPLE);
            // Only the first record has lost its version and device type to the session reader;
            // the following ones are read in full.
            if (older && i == 0) record.__DontSerializeClassVersionAndDeviceType(olderVersion, olderType);
            record.Serialize(ar);
            AddSettings(record);
        }
        m_CurrentSettings.Serialize(ar);
        m_DefaultSettings.Serialize(ar);
        // Set after reading, so this object's device type replaces whatever the records brought
        // along.
        m_CurrentSettings.SetDeviceType(m_DeviceType);
        m_DefaultSettings.SetDeviceType(m_DeviceType);
    }
    // Uses the patient reference of the current settings, so on loading it has to follow them.
    RecoverFirstCompliance();
}

}  // namespace bilevel
