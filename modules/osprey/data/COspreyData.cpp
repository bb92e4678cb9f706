/*
 * Holds what one device download or card read yields, and rebuilds, saves, loads and exports it.
 * Sessions live in two lists, the valid ones and the others, and are put there as copies by the
 * shared list helpers. SortSessionFromDLD rebuilds them from the raw image, choosing the card
 * parser or the device walk by the first byte, and then sorts the valid list. Serialize stores or
 * reads the content and ends with the recovery of the first-compliance date. ASCIIExport writes
 * one line per session from a single column table.
 */
#include "modules/osprey/data/COspreyData.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/morvane/data/DataLists.h"
#include "modules/kit/morvane/data/DeviceImageWalk.h"
#include "modules/osprey/card/COspreySCard.h"
#include "platform/core/CArchive.h"

namespace osprey {

// The class is registered under the quoted name, without its namespace. Data files create the
// object by that name, so changing it would leave them without a class to load.
IMPLEMENT_SERIAL_NAMED(COspreyData, "COspreyData", CObject, 1)

namespace {

using modkit::ExportCell;
using modkit::ExportTenths;

enum : UINT {
    kTextCommandEnabled = 2170,
    kTextCommandDisabled = 2171,
    kTextDecreaseFast = 2346,
    kTextDecreaseSlow = 2347,
    kTextHypopneas = 2521,
};

// Mode 0 in the session's settings is fixed pressure; the helpers below use this to decide whether
// a fixed-only or an auto-only column applies to the session.
bool IsFixedCPAP(const COspreySession& s) {
    return s.GetSessionSettings().GetModeOsprey() == 0;
}

CString FixedOnly(const COspreySession& s, int tenths) {
    return modkit::ExportIfFixed(IsFixedCPAP(s), tenths);
}

CString AutoOnly(const COspreySession& s, int tenths) {
    return modkit::ExportIfAuto(IsFixedCPAP(s), tenths);
}

CString AutoWord(const COspreySession& s, bool set, UINT whenSet, UINT otherwise) {
    return modkit::ExportAutoWord(IsFixedCPAP(s), set, whenSet, otherwise);
}

// Spans are fractions of a day, so 479 minutes may come back as 478.9999; rounding gives 479 where
// a cast would give 478.
long long SpanMinutes(const COleDateTimeSpan& span) {
    return std::llround(span.GetTotalMinutes());
}

CString Number(unsigned value) {
    return ExportCell(u"%d", static_cast<int>(value));
}

using Column = modkit::TextColumn<COspreySession>;
// Column 14's title is text 2521 followed by " CNT " (below).
constexpr UINT kCentralHypopneasTitle = 0;
// Title and cell stand in one entry, so the heading line and the session lines cannot get out of
// step. The order here is the order in the exported text. Keep the array size equal to the number
// of entries: a spare one would have title 0 and be headed as the central hypopneas.
const std::array<Column, 28> kExportColumns = {{
    {2479, [](const COspreySession& s) { return Number(s.GetNumber()); }},
    {2490, [](const COspreySession& s) { return modkit::ExportSessionState(s.GetState()); }},
    {2491, [](const COspreySession& s) { return s.GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT); }},
    {2492, [](const COspreySession& s) { return s.GetDateTime().Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT); }},
    {2493, [](const COspreySession& s) { return modkit::FormatTotalHoursMinutes(SpanMinutes(s.GetGlobalDuration())); }},
    // Total hours: a day of use is not dropped.
    {2443, [](const COspreySession& s) { return modkit::FormatTotalHoursMinutes(SpanMinutes(s.GetUsingDuration())); }},
    {2260, [](const COspreySession& s) { return Number(s.GetTempsEnInfo01()); }},
    {2852, [](const COspreySession& s) { return modkit::FormatTotalHoursMinutes(s.GetTimeInRampe()); }},
    {2335, [](const COspreySession& s) { return ExportTenths(s.GetPressionmoyenneSeance()); }},
    {2342, [](const COspreySession& s) { return ExportCell(u"%.02f", s.GetFuitemoyenneSeance() / 100.0); }},
    {2520, [](const COspreySession& s) { return Number(s.GetNombrePauseSncObs()); }},
    {2038, [](const COspreySession& s) { return Number(s.GetNombrePauseSncCent()); }},
    {2521, [](const COspreySession& s) { return Number(s.GetNombreHypopneeSncObs()); }},
    {kCentralHypopneasTitle, [](const COspreySession& s) { return Number(s.GetNombreHypopneeSncCent()); }},
    {2522, [](const COspreySession& s) { return Number(s.GetNombreRonflementSnc()); }},
    {2499, [](const COspreySession& s) { return Number(s.GetNombreRunSnc()); }},
    {2523, [](const COspreySession& s) { return Number(s.GetCompteurChangeReglage()); }},
    {2495,
     [](const COspreySession& s) {
         CString mode;
         s.GetSessionSettings().GetPilotModeString(mode);
         return mode;
     }},
    {2524, [](const COspreySession& s) { return FixedOnly(s, s.GetPressionCPAP()); }},
    {2669, [](const COspreySession& s) { return FixedOnly(s, s.GetPressionCPAPPatient()); }},
    {2525, [](const COspreySession& s) { return AutoOnly(s, s.GetPressionMini()); }},
    {2526, [](const COspreySession& s) { return AutoOnly(s, s.GetPressionMaxi()); }},
    {2515, [](const COspreySession& s) { return AutoOnly(s, s.GetPressionMaxCmdPause()); }},
    {2644,
     [](const COspreySession& s) {
         return AutoWord(s, (s.GetFonctionOsprey() & MODE_FLOW_LIMITATION) != 0, kTextCommandEnabled,
                         kTextCommandDisabled);
     }},
    {2343,
     [](const COspreySession& s) {
         return AutoWord(s, (s.GetEnableDisableFlag() & 0x08) != 0, kTextDecreaseSlow, kTextDecreaseFast);
     }},
    {2571, [](const COspreySession& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetRampDuration())); }},
    {2666, [](const COspreySession& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetMaxRampTime())); }},
    {2667, [](const COspreySession& s) { return ExportTenths(s.GetConfortPressure()); }},
}};

}  // namespace

COspreyData::COspreyData() = default;

// Starts from a default object, so what the assignment leaves out, such as the reminder target
// dates, begins at its default.
COspreyData::COspreyData(const COspreyData& other) : COspreyData() {
    *this = other;
}

COspreyData& COspreyData::operator=(const COspreyData& other) {
    if (this == &other) return *this;
    AssignModuleFields(other);
    return *this;
}

COspreyData::~COspreyData() {
    DestroySettings();
    DestroySessions();
}

int COspreyData::AddSession(const CBaseSession& session) {
    return modkit::morvane::FileSessionCopy<COspreySession>(m_Sessions, m_NotOKSessions, session);
}

void COspreyData::InsertSession(const COspreySession& session, int index) {
    modkit::morvane::InsertSessionCopy(m_Sessions, m_NotOKSessions, session, index);
}

int COspreyData::AddSettings(const CBaseSettings& settings) {
    return modkit::morvane::AddSettingsCopy<COspreySettings>(m_Settings, settings);
}

COspreySession* COspreyData::GetOspreySession(int index) const {
    return modkit::morvane::ElementAt<COspreySession>(m_Sessions, index);
}

COspreySession* COspreyData::GetNotOKSession(int index) const {
    return modkit::morvane::ElementAt<COspreySession>(m_NotOKSessions, index);
}

COspreySettings* COspreyData::GetSettings(int index) const {
    return modkit::morvane::ElementAt<COspreySettings>(m_Settings, index);
}

void COspreyData::ClearParsedData() {
    CBaseData::ClearParsedData();
    ClearModuleFields();
}

int COspreyData::GetApparentSettingsCount() {
    // The settings-change markers are looked for in the flow-limitation channel, whose low seven
    // bits hold the run count. The explicit reference return type keeps the lambda from returning
    // the channel by value.
    return modkit::morvane::ApparentSettingsCount<COspreySession>(
        m_Sessions, [](const COspreySession& s) -> const auto& { return s.GetFlowLimitationChannel(); });
}

void COspreyData::ASCIIExport(CString& text) {
    // The text is appended to and not emptied first. Valid sessions come before the others, and an
    // element of another class is passed over.
    const std::span<const Column> columns(kExportColumns);
    for (const Column& column : columns) {
        text += column.title == kCentralHypopneasTitle ? LoadText(kTextHypopneas) + u" CNT " : LoadText(column.title);
        text += u";";
    }
    text += u"\r\n";
    for (const auto& s : m_Sessions)
        if (const auto* o = dynamic_cast<const COspreySession*>(s.get())) modkit::AppendTextLine(text, columns, *o);
    for (const auto& s : m_NotOKSessions)
        if (const auto* o = dynamic_cast<const COspreySession*>(s.get())) modkit::AppendTextLine(text, columns, *o);
    text += u"\r\n";
}

int COspreyData::SortSessionFromDLD() {
    if (m_RawData.GetSize() == 0) return -1;
    int result = 0;
    if (m_RawData[0] != modkit::morvane::DownloadImageHead::kDeviceMark) {
        CByteArray image;
        // The parser gets a copy of its own, because it replaces the parsed content of this very
        // object while it still refers to the image.
        image.Copy(m_RawData);
        COspreySCard::ParseData(*this, image);
    } else {
        result = ParseDeviceImage();
    }
    SortValidSessions();
    return result;
}

int COspreyData::ParseDeviceImage() {
    // Format 0 and origin 0 make the session constructor read the minutes as 16-bit values and
    // check the record's sum. The chain is followed back through the previous-session pointers,
    // newest first, so inserting each valid session at index 0 leaves the oldest in front.
    return modkit::morvane::WalkDeviceImage(
        m_RawData, m_nTotalSessionsCount, [this] { DestroySessions(); },
        [this](unsigned number, const BYTE* bytes, std::size_t count, std::size_t headerBytes) {
            COspreySession session(number, bytes, count, static_cast<int>(headerBytes), 0, 0);
            if (m_DeviceType != DEVICE_TYPE_NONE) session.GetSessionSettings().SetDeviceType(m_DeviceType);
            return session;
        },
        [this](const COspreySession& session) { InsertSession(session, 0); }, m_InfosPat);
}

void COspreyData::SortValidSessions() {
    modkit::morvane::SortValidSessions(m_Sessions);
}

void COspreyData::RecoverFirstCompliance() {
    // A recovered date marks the data as modified, so that it is not lost when the object is
    // closed unsaved.
    if (modkit::morvane::RecoverFirstCompliance(m_DateTime1stCompliance, m_RawData,
                                                m_CurrentSettings.GetPatientReference()))
        m_bModified = true;
}

void COspreyData::Serialize(CArchive& ar) {
    CBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        StoreModuleBody<COspreySession>(ar, m_nOutClassVersion);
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
        DestroySessions();
        for (int i = 0; i < sessions; ++i) {
            // A fresh object for each record keeps anything of the previous one from remaining;
            // AddSession then files a copy according to its state.
            COspreySession session;
            session.Serialize(ar);
            session.GetSessionSettings().SetDeviceType(m_DeviceType);
            AddSession(session);
        }
        int settings = 0;
        ar >> settings;
        if (settings < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        DestroySettings();
        for (int i = 0; i < settings; ++i) {
            COspreySettings record(MORVANE_CEDAR);
            record.Serialize(ar);
            AddSettings(record);
        }
        if (version >= 2) {
            m_CurrentSettings.Serialize(ar);
            m_DefaultSettings.Serialize(ar);
            m_CurrentSettings.SetDeviceType(m_DeviceType);
            m_DefaultSettings.SetDeviceType(m_DeviceType);
        } else {
            // Version 1 carries no current and default settings; the modified mark lets the data
            // be saved again in the present layout.
            m_bModified = true;
        }
    }
    // Comes last because it looks for the patient reference held in m_CurrentSettings, which a
    // load has only just filled.
    RecoverFirstCompliance();
}

int COspreyData::ConvertBCDbytetoHexa(BYTE bcd) {
    // The result is a plain integer: 0x23 gives 23.
    return modkit::BcdToDecimal(bcd);
}

BYTE COspreyData::ConvertHexaBytetoBCD(int value) {
    // In C++ the remainder of a negative number is negative or zero, so 100 is added and the
    // remainder taken again: -5 gives 95 and then 0x95, 123 gives 23 and then 0x23.
    return modkit::DecimalToBcd(((value % 100) + 100) % 100);
}

}  // namespace osprey
