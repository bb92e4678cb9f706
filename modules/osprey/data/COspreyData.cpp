#include "modules/osprey/data/COspreyData.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/morvane/data/DataLists.h"
#include "modules/kit/morvane/data/DownloadImageHead.h"
#include "modules/osprey/card/COspreySCard.h"
#include "platform/core/CArchive.h"

namespace osprey {

IMPLEMENT_SERIAL_NAMED(COspreyData, "COspreyData", CObject, 1)

namespace {

using modkit::ExportCell;
using modkit::ExportTenths;

constexpr BYTE kStartMarker[2] = {0xFE, 0xA1};
constexpr BYTE kHeaderEndMarker[2] = {0x03, 0x92};
// A minute in which the settings changed.
constexpr short kSettingsChanged = 0x80;

enum : UINT {
    kTextCommandEnabled = 2170,
    kTextCommandDisabled = 2171,
    kTextDecreaseFast = 2346,
    kTextDecreaseSlow = 2347,
    kTextHypopneas = 2521,
};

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

long long SpanMinutes(const COleDateTimeSpan& span) {
    return std::llround(span.GetTotalMinutes());
}

CString Number(unsigned value) {
    return ExportCell(u"%d", static_cast<int>(value));
}

using Column = modkit::TextColumn<COspreySession>;
// Column 14's title is text 2521 followed by " CNT " (below).
constexpr UINT kCentralHypopneasTitle = 0;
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
    const auto* s = dynamic_cast<const COspreySession*>(&session);
    if (!s) return -1;
    auto copy = std::make_unique<COspreySession>(*s);
    if (copy->GetState() == SESSION_VALID) {
        m_Sessions.push_back(std::move(copy));
        return static_cast<int>(m_Sessions.size()) - 1;
    }
    m_NotOKSessions.push_back(std::move(copy));
    return -1;
}

void COspreyData::InsertSession(const COspreySession& session, int index) {
    auto copy = std::make_unique<COspreySession>(session);
    if (copy->GetState() != SESSION_VALID) {
        m_NotOKSessions.push_back(std::move(copy));
        return;
    }
    const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), m_Sessions.size());
    m_Sessions.insert(m_Sessions.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
}

int COspreyData::AddSettings(const CBaseSettings& settings) {
    const auto* s = dynamic_cast<const COspreySettings*>(&settings);
    if (!s) return -1;
    m_Settings.push_back(std::make_unique<COspreySettings>(*s));
    return static_cast<int>(m_Settings.size()) - 1;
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
    int markers = 0;
    for (const auto& session : m_Sessions) {
        const auto* s = dynamic_cast<const COspreySession*>(session.get());
        if (!s) continue;
        for (short flags : s->GetFlowLimitationChannel())
            if (flags & kSettingsChanged) ++markers;
    }
    if (const COspreySession* first = GetOspreySession(0)) {
        const auto& flags = first->GetFlowLimitationChannel();
        if (!flags.empty() && (flags.front() & kSettingsChanged) && markers > 0) --markers;
    }
    return markers + 1;
}

void COspreyData::ASCIIExport(CString& text) {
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
        image.Copy(m_RawData);
        COspreySCard::ParseData(*this, image);
    } else {
        result = ParseDeviceImage();
    }
    SortValidSessions();
    return result;
}

int COspreyData::ParseDeviceImage() {
    using modkit::morvane::DownloadImageHead;
    using modkit::morvane::DownloadImageMemory;
    const BYTE* image = m_RawData.GetData();
    const std::size_t size = static_cast<std::size_t>(m_RawData.GetSize());
    DownloadImageHead head;
    if (!ReadDownloadImageHead(image, size, head)) return -1;
    const DownloadImageMemory memory(image, size, head);
    if (!memory.IsValid()) return -1;
    std::size_t cur = 0, end = 0;
    if (!memory.Position(head.lastSession, cur) || !memory.InSessionArea(cur)) return -1;
    if (!memory.Position(head.sessionEnd, end) || !memory.InSessionArea(end)) return -1;
    const std::size_t area = memory.AreaEnd() - memory.AreaStart();
    const std::size_t fields = head.headerFields;

    std::size_t length = memory.Distance(cur, end);
    std::size_t consumed = length;
    DestroySessions();
    unsigned n = m_nTotalSessionsCount;
    DWORD address = head.lastSession;
    DWORD previous = head.lastSession + 1;
    std::vector<BYTE> buffer;
    int result = 0;
    while (n > 0) {
        buffer.clear();
        if (memory.UnitByte(cur) != kStartMarker[0] || memory.UnitByte(cur + 2) != kStartMarker[1]) break;
        if (memory.UnitByte(cur + 4 * fields + 4) != kHeaderEndMarker[0] ||
            memory.UnitByte(cur + 4 * fields + 6) != kHeaderEndMarker[1])
            break;
        for (std::size_t i = 0; i < 2 * fields; ++i) buffer.push_back(memory.UnitByte(cur + 4 + 2 * i));
        for (std::size_t p = cur + 4 * fields + 8; buffer.size() < length; ++p) buffer.push_back(memory.Byte(p));
        if (address == previous) break;
        previous = address;

        COspreySession session(n, buffer.data(), buffer.size(), static_cast<int>(2 * fields), 0, 0);
        if (m_DeviceType != DEVICE_TYPE_NONE) session.GetSessionSettings().SetDeviceType(m_DeviceType);
        InsertSession(session, 0);

        const DWORD pointer = session.GetPreviousSessionPointer();
        std::size_t next = 0;
        if (!memory.InSessionArea(memory.Wrap(cur + 5)) || !memory.Position(pointer, next) ||
            !memory.InSessionArea(next)) {
            result = -1;
            break;
        }
        length = memory.Distance(next, cur);
        consumed += length;
        if (consumed > area) break;
        cur = next;
        address = pointer;
        --n;
    }

    m_InfosPat.RemoveAll();
    std::size_t infos = 0;
    if (memory.Position(head.PatientInfoAddress(), infos))
        memory.LinearUnitBytes(infos, head.PatientInfoUnits(), m_InfosPat);
    return result;
}

void COspreyData::SortValidSessions() {
    for (std::size_t i = 0; i < m_Sessions.size(); ++i) {
        std::size_t earliest = i;
        for (std::size_t j = i + 1; j < m_Sessions.size(); ++j)
            if (m_Sessions[j]->GetDateTime() < m_Sessions[earliest]->GetDateTime()) earliest = j;
        if (earliest != i) {
            auto moved = std::move(m_Sessions[earliest]);
            m_Sessions.erase(m_Sessions.begin() + static_cast<std::ptrdiff_t>(earliest));
            m_Sessions.insert(m_Sessions.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
        }
    }
}

void COspreyData::RecoverFirstCompliance() {
    if (m_DateTime1stCompliance.GetStatus() == COleDateTime::valid) return;
    if (static_cast<DATE>(m_DateTime1stCompliance) != 0) {
        m_DateTime1stCompliance.SetStatus(COleDateTime::valid);
    } else {
        const CString reference = m_CurrentSettings.GetPatientReference();
        const std::size_t size = static_cast<std::size_t>(m_RawData.GetSize());
        constexpr std::size_t kReference = 8, kSpan = 2 * kReference + 10;
        // A reference shorter than its eight characters, or a match whose date would lie past the
        // image, leaves the date unset.
        if (reference.GetLength() >= static_cast<int>(kReference)) {
            for (std::size_t i = 0; i + kSpan <= size; ++i) {
                bool match = true;
                for (std::size_t k = 0; k < kReference && match; ++k)
                    match = m_RawData[static_cast<INT_PTR>(i + 2 * k)] == reference[static_cast<int>(k)];
                if (!match) continue;
                const auto bcd = [&](std::size_t unit) {
                    return modkit::BcdToDecimal(m_RawData[static_cast<INT_PTR>(i + 16 + 2 * unit)]);
                };
                const CMyOleDateTime date(bcd(2) + 2000, bcd(1), bcd(0), bcd(3), bcd(4), 0);
                if (date.GetStatus() == COleDateTime::valid) m_DateTime1stCompliance = date;
                break;
            }
        }
    }
    m_bModified = true;
}

void COspreyData::Serialize(CArchive& ar) {
    CBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion << m_InventoryNumber;
        ar << static_cast<int>(m_Sessions.size() + m_NotOKSessions.size());
        for (auto* list : {&m_Sessions, &m_NotOKSessions})
            for (auto& s : *list) {
                auto* session = dynamic_cast<COspreySession*>(s.get());
                if (!session) AfxThrowArchiveException(CArchiveException::genericException);
                session->GetSessionSettings().SetDeviceType(m_DeviceType);
                session->Serialize(ar);
            }
        ar << static_cast<int>(m_Settings.size());
        for (auto& s : m_Settings) s->Serialize(ar);
        m_CurrentSettings.SetDeviceType(m_DeviceType);
        m_DefaultSettings.SetDeviceType(m_DeviceType);
        m_CurrentSettings.Serialize(ar);
        m_DefaultSettings.Serialize(ar);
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
            m_bModified = true;
        }
    }
    RecoverFirstCompliance();
}

int COspreyData::ConvertBCDbytetoHexa(BYTE bcd) {
    return modkit::BcdToDecimal(bcd);
}

BYTE COspreyData::ConvertHexaBytetoBCD(int value) {
    return modkit::DecimalToBcd(((value % 100) + 100) % 100);
}

}  // namespace osprey
