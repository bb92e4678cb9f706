#include "modules/gannet/data/CTernAutoData.h"

#include <array>
#include <cmath>
#include <string_view>

#include "common/base/CDM.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/tern/data/DeviceImageHead.h"
#include "modules/kit/tern/data/SettingsPeriods.h"
#include "platform/core/CArchive.h"

namespace gannet {

IMPLEMENT_SERIAL_NAMED(CTernAutoData, "CTernAutoData", CObject, 1)

namespace {

using modkit::tern::DeviceImageHead;
using modkit::tern::LowBytesText;
using modkit::tern::WordOffset;

// A settings-change minute.
constexpr WORD kSettingsChanged = 0x80;

const std::vector<WORD>* MinuteFlags(const CTernBaseSession* session) {
    const auto* autoSession = dynamic_cast<const CTernAutoSession*>(session);
    return autoSession ? &autoSession->GetRunArray() : nullptr;
}

// The settings in force take the newest ring record's twelve fields, all that a ring record
// holds. Assigning the whole record used to put its defaults over everything else the image and
// the device view had given the settings in force (patient reference, identity, reminders,
// algorithm parameters).
void TakeTherapyFields(CTernAutoSettings& current, const CTernAutoSettings& newest) {
    current.SetConsPressure(newest.GetConsPressure());
    current.SetPatientPressure(newest.GetPatientPressure());
    current.SetComfortPressure(newest.GetComfortPressure());
    current.SetRampTime(newest.GetRampTime());
    current.SetMaxRampTime(newest.GetMaxRampTime());
    current.SetEnableDisableFlag(newest.GetEnableDisableFlag());
    current.SetMaxPressure(newest.GetMaxPressure());
    current.SetMinPressure(newest.GetMinPressure());
    current.SetModeOsprey(newest.GetModeOsprey(), false);
    current.SetOspreyMemory(newest.GetOspreyMemory(), false);
    current.SetPresMaxCmdPause(newest.GetPresMaxCmdPause());
    current.SetCalibrationFlag(newest.GetCalibrationFlag());
    current.SetDate(newest.GetDate());
}

// The text export's columns.
enum : UINT {
    kTextCommandEnabled = 2170,
    kTextCommandDisabled = 2171,
    kTextDecreaseFast = 2346,
    kTextDecreaseSlow = 2347,
};
constexpr BYTE kFlowLimitationCommand = 0x20;
constexpr BYTE kSlowDecrease = 0x08;

using modkit::ExportCell;
using modkit::ExportTenths;

bool IsFixedCPAP(const CTernAutoSession& s) {
    return s.GetSessionSettings().GetModeOsprey() == 0;
}

CString FixedOnly(const CTernAutoSession& s, int tenths) {
    return modkit::ExportIfFixed(IsFixedCPAP(s), tenths);
}

CString AutoOnly(const CTernAutoSession& s, int tenths) {
    return modkit::ExportIfAuto(IsFixedCPAP(s), tenths);
}

CString AutoWord(const CTernAutoSession& s, bool set, UINT whenSet, UINT otherwise) {
    return modkit::ExportAutoWord(IsFixedCPAP(s), set, whenSet, otherwise);
}

long long SpanMinutes(const COleDateTimeSpan& span) {
    return std::llround(span.GetTotalMinutes());
}

CString StateText(const CTernAutoSession& s) {
    return modkit::ExportSessionState(s.GetState());
}

using Column = modkit::TextColumn<CTernAutoSession>;
const std::array<Column, 28> kExportColumns = {{
    {2504, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNumber())); }},
    {2490, StateText},
    {2491, [](const CTernAutoSession& s) { return s.GetDateTime().FormatDate(); }},
    {2492, [](const CTernAutoSession& s) { return s.GetDateTime().Format(u"%H:%M"); }},
    {2493,
     [](const CTernAutoSession& s) { return modkit::FormatTotalHoursMinutes(SpanMinutes(s.GetGlobalDuration())); }},
    // Total hours: a day of use is not dropped.
    {2443,
     [](const CTernAutoSession& s) { return modkit::FormatTotalHoursMinutes(SpanMinutes(s.GetUsingDuration())); }},
    {2260, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetTempsEnInfo01())); }},
    {2852, [](const CTernAutoSession& s) { return modkit::FormatTotalHoursMinutes(s.GetTimeInRampe()); }},
    {2335, [](const CTernAutoSession& s) { return ExportTenths(s.GetPressionmoyenneSeance()); }},
    {2342, [](const CTernAutoSession& s) { return ExportCell(u"%.02f", s.GetFuitemoyenneSeance() / 100.0); }},
    {2037, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombrePauseSncObs())); }},
    {2038, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombrePauseSncCent())); }},
    {2040, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombreHypopneeSncObs())); }},
    {2041, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombreHypopneeSncCent())); }},
    {2035, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombreRonflementSnc())); }},
    {2499, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNombreRunSnc())); }},
    {2523, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetCompteurChangeReglage())); }},
    {2495,
     [](const CTernAutoSession& s) {
         CString mode;
         s.GetSessionSettings().GetPilotModeString(mode);
         return mode;
     }},
    {2497, [](const CTernAutoSession& s) { return FixedOnly(s, s.GetPressionCPAP()); }},
    {2669, [](const CTernAutoSession& s) { return FixedOnly(s, s.GetPressionCPAPPatient()); }},
    {2525, [](const CTernAutoSession& s) { return AutoOnly(s, s.GetPressionMini()); }},
    {2526, [](const CTernAutoSession& s) { return AutoOnly(s, s.GetPressionMaxi()); }},
    {2515, [](const CTernAutoSession& s) { return AutoOnly(s, s.GetPressionMaxCmdPause()); }},
    {2644,
     [](const CTernAutoSession& s) {
         return AutoWord(s, (s.GetFonctionOsprey() & kFlowLimitationCommand) != 0, kTextCommandEnabled,
                         kTextCommandDisabled);
     }},
    {2343,
     [](const CTernAutoSession& s) {
         return AutoWord(s, (s.GetEnableDisableFlag() & kSlowDecrease) != 0, kTextDecreaseSlow, kTextDecreaseFast);
     }},
    {2571, [](const CTernAutoSession& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetRampDuration())); }},
    {2666, [](const CTernAutoSession& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetMaxRampTime())); }},
    {2667, [](const CTernAutoSession& s) { return ExportTenths(s.GetConfortPressure()); }},
}};

}  // namespace

CTernAutoData::CTernAutoData() = default;

CTernAutoData::CTernAutoData(const CTernAutoData& other) : CTernAutoData() {
    *this = other;
}

CTernAutoData& CTernAutoData::operator=(const CTernAutoData& other) {
    if (this == &other) return *this;
    CTernBaseData::operator=(other);
    m_InventoryNumber = other.m_InventoryNumber;
    m_CurrentSettings = other.m_CurrentSettings;
    m_DefaultParameters = other.m_DefaultParameters;
    m_TempParameters = other.m_TempParameters;
    m_FlowHR = other.m_FlowHR;
    return *this;
}

CTernAutoData::~CTernAutoData() {
    DestroySettings();
    DestroySessions();
    m_FlowHR.Reset();
}

void CTernAutoData::ASCIIExport(CString& text) {
    const std::span<const Column> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    const auto line = [&](CTernBaseSession* session) {
        if (const auto* s = dynamic_cast<const CTernAutoSession*>(session)) modkit::AppendTextLine(text, columns, *s);
    };
    for (int i = 0; i < GetSessionCount(); ++i) line(GetTernSession(i));
    for (int i = 0; i < GetNotOKSessionCount(); ++i) line(GetNotOKSession(i));
    text += u"\r\n";
}

void CTernAutoData::ClearParsedData() {
    CTernBaseData::ClearParsedData();
    m_TempParameters = _AUTOTERN_TEMP_PARAMETERS{};
    m_TargetDateReminderFilter = CMyOleDateTime();
    m_TargetDateReminderMask = CMyOleDateTime();
    m_TargetDateReminderService = CMyOleDateTime();
    m_TargetDateReminderMemoryCard = CMyOleDateTime();
    m_InventoryNumber.Empty();
    m_CurrentSettings = CTernAutoSettings(SOMNIVALE_CEDAR);
    m_DefaultParameters = CTernAutoSettings(SOMNIVALE_CEDAR);
    m_FlowHR.Reset();
}

void CTernAutoData::Serialize(CArchive& ar) {
    CTernBaseData::Serialize(ar);
    if (ar.IsStoring())
        ar << 0;
    else
        ar >> m_DeprecatedLayout;
}

int CTernAutoData::GetDataOrigin() {
    if (m_RawData.GetSize() == 0) return 0;
    return m_RawData[0] == 1 ? ORIGIN_DEVICE : ORIGIN_MEMORY_CARD;
}

int CTernAutoData::SortSessionFromDLD() {
    if (m_RawData.GetSize() == 0) return -1;
    // The model is the download's, with sessions or without (each session sets it again).
    if (GetDeviceType() != -1) m_CurrentSettings.SetDeviceType(GetDeviceType());
    const int result = m_RawData[0] != 1 ? CTernAutoSCard::ParseData(*this, m_RawData) : ParseDeviceImage();
    TimeStampAndRegisterSettings();
    if (const int count = m_Settings.GetCount(); count > 0)
        if (const auto* newest = dynamic_cast<const CTernAutoSettings*>(m_Settings.GetAt(count - 1)))
            TakeTherapyFields(m_CurrentSettings, *newest);
    return result;
}

int CTernAutoData::ParseDeviceImage() {
    const CByteArray& image = m_RawData;
    DeviceImageHead head;
    if (!modkit::tern::ReadDeviceImageHead(image, head)) return -1;
    m_FlowHR.InitDataFlowHR(head.base, head.flowStart, head.flowEnd, image, static_cast<DWORD>(kImageHeadSize));

    std::size_t ringOffset = 0;
    const unsigned int ringCount = head.stackCount;
    if (ringCount > 0 &&
        (!WordOffset(image, head.base, head.stackAddress, ringCount * (kRingRecordBytes / 2), ringOffset) ||
         !ParseLastSettingsBuf(ringCount, head.stackRecordWords, ringOffset, head.stackIndex)))
        return -1;

    int result = ParseSessions(head.base, head.ringStart, head.ringLength, head.lastSession, head.nextSession,
                               head.sessionWords, static_cast<DWORD>(kImageHeadSize));

    std::size_t identity = 0;
    if (!WordOffset(image, head.base, head.configurationAddress, DeviceImageHead::kConfigurationBytes / 2, identity))
        return -1;
    m_InventoryNumber += LowBytesText(image.GetData() + identity + 2 * DeviceImageHead::kInventoryWord,
                                      DeviceImageHead::kInventoryLength);
    LoadDeviceInfosStack(static_cast<unsigned int>(identity + DeviceImageHead::kInfosStackOffset));
    LoadDeviceErrorsStack(static_cast<unsigned int>(identity + DeviceImageHead::kErrorsStackOffset));
    LoadDeviceHHErrorsStack(static_cast<unsigned int>(identity + DeviceImageHead::kHHErrorsStackOffset));

    std::size_t reference = 0;
    if (!WordOffset(image, head.base, head.patientReferenceAddress, DeviceImageHead::kPatientReferenceLength,
                    reference))
        return -1;
    m_CurrentSettings.SetPatientReference(
        LowBytesText(image.GetData() + reference, DeviceImageHead::kPatientReferenceLength));

    const std::size_t infoWords = head.patientWords;
    std::size_t info = 0;
    if (!WordOffset(image, head.base, head.patientAddress, infoWords, info)) return -1;
    m_InfosPat.SetSize(static_cast<INT_PTR>(infoWords));
    for (std::size_t i = 0; i < infoWords; ++i) m_InfosPat.GetData()[i] = image.GetData()[info + 2 * i + 1];
    return result;
}

bool CTernAutoData::ParseLastSettingsBuf(unsigned int count, unsigned int, std::size_t ringOffset,
                                         unsigned int newest) {
    if (count == 0) return true;
    const std::size_t size = static_cast<std::size_t>(m_RawData.GetSize());
    // A newest index outside the ring would start the walk outside it.
    if (newest >= count || ringOffset > size || count * kRingRecordBytes > size - ringOffset) return false;
    unsigned int index = newest;
    for (unsigned int n = 0; n < count; ++n) {
        const BYTE* w = m_RawData.GetData() + ringOffset + index * kRingRecordBytes;
        auto settings = std::make_unique<CTernAutoSettings>(m_DeviceType);
        settings->SetConsPressure(w[1]);
        settings->SetPatientPressure(w[3]);
        settings->SetComfortPressure(w[5]);
        settings->SetRampTime(w[7]);
        settings->SetMaxRampTime(w[9]);
        settings->SetEnableDisableFlag(w[11]);
        settings->SetMaxPressure(w[13]);
        settings->SetMinPressure(w[15]);
        settings->SetModeOsprey(w[17], true);
        settings->SetOspreyMemory(w[19], true);
        settings->SetPresMaxCmdPause(w[21]);
        settings->SetCalibrationFlag(w[23]);
        AddTempSettings(settings.release());
        index = index == 0 ? count - 1 : index - 1;
    }
    return true;
}

CTernBaseSession* CTernAutoData::CreateAndParseSession(unsigned int index, const CByteArray& bytes, unsigned int,
                                                       DWORD& address) {
    // The sessions of a download image have the record layout of version 0.
    auto* session =
        new CTernAutoSession(static_cast<int>(index), bytes.GetData(), static_cast<int>(bytes.GetSize()), 0, 0);
    if (m_DeviceType != DEVICE_TYPE_NONE) {
        session->GetSessionSettings().SetDeviceType(m_DeviceType);
        m_CurrentSettings.SetDeviceType(m_DeviceType);
    }
    address = session->GetPreviousSessionPointer();
    return session;
}

int CTernAutoData::ConcatenateWith(CPPCData* otherData, int a, int b) {
    auto* other = dynamic_cast<CTernAutoData*>(otherData);
    if (!other || other == this) return -1;
    return modkit::tern::JoinDownloads(JoinedFields(), other->JoinedFields(), m_DownloadDate < other->m_DownloadDate, a,
                                       b, [&] { return CTernBaseData::ConcatenateWith(other, a, b); });
}

CTernAutoData::Joined CTernAutoData::JoinedFields() {
    return {m_FlowHR,
            m_InventoryNumber,
            m_CurrentSettings,
            m_DefaultParameters,
            m_TempParameters,
            {&m_TargetDateReminderFilter, &m_TargetDateReminderMask, &m_TargetDateReminderService,
             &m_TargetDateReminderMemoryCard}};
}

int CTernAutoData::GetApparentSettingsCount() {
    return modkit::tern::ApparentSettingsCount(m_Sessions, MinuteFlags, kSettingsChanged);
}

void CTernAutoData::GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart) {
    modkit::tern::SettingsChangeDates(m_Sessions, MinuteFlags, kSettingsChanged, dates, oldestIsSessionStart);
}

bool CTernAutoData::GetSettingsMinMaxPressure(const CMyOleDateTime& date, unsigned& minimum, unsigned& maximum,
                                              bool nearestBefore) {
    const auto* settings = dynamic_cast<const CTernAutoSettings*>(GetSettings(date, nearestBefore));
    if (!settings || settings->GetDeviceType() != SOMNIVALE_CEDAR || settings->GetModeOsprey() == 0) return false;
    minimum = static_cast<unsigned>(settings->GetMinPressure());
    maximum = static_cast<unsigned>(settings->GetMaxPressure());
    return true;
}

BYTE CTernAutoData::ConvertBCDbytetoHexa(BYTE bcd) {
    return static_cast<BYTE>(modkit::BcdToDecimal(bcd));
}

BYTE CTernAutoData::ConvertHexaBytetoBCD(BYTE value) {
    return static_cast<BYTE>(((value % 100) / 10) << 4 | (value % 10));
}

}  // namespace gannet
