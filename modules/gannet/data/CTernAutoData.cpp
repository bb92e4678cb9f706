/*
 * Turns a downloaded raw image into sessions and settings and writes the sessions out as a text
 * table. SortSessionFromDLD looks at the image's first byte to choose the card parser or the
 * device parser, then registers the settings found and copies the newest one's therapy fields into
 * the settings in force. For a device image, ReadSettingsStack locates the ring of past settings
 * and ParseLastSettingsBuf walks it from newest to oldest. ASCIIExport works apart from this,
 * running one column table over the parsed sessions.
 */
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
#include "modules/kit/tern/data/StackRecord.h"
#include "platform/core/CArchive.h"

namespace gannet {

IMPLEMENT_SERIAL_NAMED(CTernAutoData, "CTernAutoData", CObject, 1)

namespace {

using modkit::tern::DeviceImageHead;
using modkit::tern::WordOffset;

// The settings in force take the newest ring record's twelve fields, all that a ring record
// holds. Assigning the whole record used to put its defaults over everything else the image and
// the device view had given the settings in force (patient reference, identity, reminders,
// algorithm parameters).
void TakeTherapyFields(CTernAutoSettings& current, const CTernAutoSettings& newest) {
    // Copies field by field on purpose. A field added to the ring record must be added here as
    // well as in ParseLastSettingsBuf, or the settings in force will not follow it.
    modkit::tern::TakeStackRecordHead(current, newest);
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
// The two masks belong to different bytes: this one is tested against GetFonctionOsprey,
// kSlowDecrease against GetEnableDisableFlag.
constexpr BYTE kFlowLimitationCommand = 0x20;
constexpr BYTE kSlowDecrease = 0x08;

using modkit::ExportCell;
using modkit::ExportTenths;

// The single test behind FixedOnly, AutoOnly and AutoWord, so that the columns of one row cannot
// disagree about the session's mode.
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

// Rounds to the nearest minute instead of cutting, so a span that comes out as 89.9999 minutes
// counts as 90 and not 89.
long long SpanMinutes(const COleDateTimeSpan& span) {
    return std::llround(span.GetTotalMinutes());
}

CString StateText(const CTernAutoSession& s) {
    return modkit::ExportSessionState(s.GetState());
}

using Column = modkit::TextColumn<CTernAutoSession>;
// The order here is the order of the columns, for the heading and the rows alike. Keep the array
// size equal to the number of entries: one too many does not compile, but one too few does and
// leaves value-initialised columns at the end. The mean leak is divided by 100, so 1250 is
// exported as 12.50.
const std::array<Column, 28> kExportColumns = {{
    {2504, [](const CTernAutoSession& s) { return ExportCell(u"%d", static_cast<int>(s.GetNumber())); }},
    {2490, StateText},
    // The user's own date-only and time-only forms, as a spreadsheet of that language reads them.
    {2491, [](const CTernAutoSession& s) { return s.GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT); }},
    {2492, [](const CTernAutoSession& s) { return s.GetDateTime().Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT); }},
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
         // Only bit 0x20 counts: 0x21 gives the enabled text and 0x01 the disabled one.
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

// Gives null for a null session as well as for one of another type, since dynamic_cast passes null
// through. The result points at the session's own array, so it must not be kept longer than the
// session.
const std::vector<WORD>* SettingsChangeFlags(const CTernBaseSession* session) {
    const auto* autoSession = dynamic_cast<const CTernAutoSession*>(session);
    return autoSession ? &autoSession->GetRunArray() : nullptr;
}

CTernAutoData::CTernAutoData() = default;

// Delegating to the default constructor first gives the members their initial values, because the
// assignment works on an object that already exists.
CTernAutoData::CTernAutoData(const CTernAutoData& other) : CTernAutoData() {
    *this = other;
}

CTernAutoData& CTernAutoData::operator=(const CTernAutoData& other) {
    // Skipping self-assignment means AssignTernFields never has the same object as source and
    // target.
    if (this != &other) AssignTernFields(other);
    return *this;
}

// The not-OK sessions follow all the others and are not merged in by date. Sessions that are not
// CTernAutoSession get no row.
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

// A first byte of 1 marks a device image and any other value a card; an empty image has no origin
// and gives 0. SortSessionFromDLD makes the same test to choose the parser, so the two must change
// together.
int CTernAutoData::GetDataOrigin() {
    if (m_RawData.GetSize() == 0) return 0;
    return m_RawData[0] == 1 ? ORIGIN_DEVICE : ORIGIN_MEMORY_CARD;
}

int CTernAutoData::SortSessionFromDLD() {
    // Returning here leaves sessions and settings untouched. The check also has to come before the
    // first byte is read.
    if (m_RawData.GetSize() == 0) return -1;
    // The model is the download's, with sessions or without (each session sets it again).
    if (GetDeviceType() != -1) m_CurrentSettings.SetDeviceType(GetDeviceType());
    // The result is held until the end because registering the settings and updating those in
    // force happen whichever code the parser returns.
    const int result = m_RawData[0] != 1 ? CTernAutoSCard::ParseData(*this, m_RawData)
                                         : ParseDeviceImage(modkit::tern::ImageInventory::Appended);
    TimeStampAndRegisterSettings();
    // Must come after the registration, which precedes this lookup in m_Settings. The last entry
    // is taken as the newest; with no entry, or one of another type, the settings in force stay as
    // they are.
    if (const int count = m_Settings.GetCount(); count > 0)
        if (const auto* newest = dynamic_cast<const CTernAutoSettings*>(m_Settings.GetAt(count - 1)))
            TakeTherapyFields(m_CurrentSettings, *newest);
    return result;
}

bool CTernAutoData::ReadSettingsStack(const DeviceImageHead& head) {
    std::size_t ringOffset = 0;
    const unsigned int ringCount = head.stackCount;
    // The length is given in words of two bytes, hence half the record size. The && matters:
    // ringOffset is used only once WordOffset has accepted the address.
    return WordOffset(m_RawData, head.base, head.stackAddress, ringCount * (kRingRecordBytes / 2), ringOffset) &&
           ParseLastSettingsBuf(ringCount, head.stackRecordWords, ringOffset, head.stackIndex);
}

// Reads the ring's records into temporary settings, which SortSessionFromDLD later has stamped and
// registered. The checks come before the loop, so a false result means no record was added.
bool CTernAutoData::ParseLastSettingsBuf(unsigned int count, unsigned int, std::size_t ringOffset,
                                         unsigned int newest) {
    // An empty ring is valid. This has to precede the index check, since with a count of 0 every
    // index would be out of range and the image would be refused.
    if (count == 0) return true;
    const std::size_t size = static_cast<std::size_t>(m_RawData.GetSize());
    // A newest index outside the ring would start the walk outside it.
    if (newest >= count || ringOffset > size || count * kRingRecordBytes > size - ringOffset) return false;
    unsigned int index = newest;
    for (unsigned int n = 0; n < count; ++n) {
        // Records lie in the ring by position, not by age, so the address comes from index while n
        // only counts the steps.
        const BYTE* w = m_RawData.GetData() + ringOffset + index * kRingRecordBytes;
        auto settings = std::make_unique<CTernAutoSettings>(m_DeviceType);
        modkit::tern::ReadStackRecordHead(*settings, w);
        // Each value is the second byte of its two-byte word, which is why the offsets are odd.
        // The last one read is byte 23, so a record must span at least 24 bytes.
        settings->SetMaxPressure(w[13]);
        settings->SetMinPressure(w[15]);
        settings->SetModeOsprey(w[17], true);
        settings->SetOspreyMemory(w[19], true);
        settings->SetPresMaxCmdPause(w[21]);
        settings->SetCalibrationFlag(w[23]);
        // The unique_ptr owns the settings while the setters run, so an exception there leaks
        // nothing; release then gives up ownership to the receiver.
        AddTempSettings(settings.release());
        // Steps back in time and wraps at the start: with 4 records and the newest at 1, the order
        // is 1, 0, 3, 2.
        index = index == 0 ? count - 1 : index - 1;
    }
    return true;
}

// The new session is returned as a raw pointer, so the caller has to take ownership.
CTernAutoSession* CTernAutoData::NewDeviceSession(unsigned int index, const CByteArray& bytes) {
    // The sessions of a download image have the record layout of version 0.
    return new CTernAutoSession(static_cast<int>(index), bytes.GetData(), static_cast<int>(bytes.GetSize()), 0, 0);
}

// The outputs are written only when the result is true. That takes settings found for the date,
// the model SOMNIVALE_CEDAR and a mode other than 0; a fixed pressure has no range to report.
bool CTernAutoData::GetSettingsMinMaxPressure(const CMyOleDateTime& date, unsigned& minimum, unsigned& maximum,
                                              bool nearestBefore) {
    const auto* settings = dynamic_cast<const CTernAutoSettings*>(GetSettings(date, nearestBefore));
    if (!settings || settings->GetDeviceType() != SOMNIVALE_CEDAR || settings->GetModeOsprey() == 0) return false;
    minimum = static_cast<unsigned>(settings->GetMinPressure());
    maximum = static_cast<unsigned>(settings->GetMaxPressure());
    return true;
}

// The result is an ordinary binary number in spite of the name: 0x45 becomes 45.
BYTE CTernAutoData::ConvertBCDbytetoHexa(BYTE bcd) {
    return static_cast<BYTE>(modkit::BcdToDecimal(bcd));
}

// The tens go into the upper four bits and the units into the lower: 45 gives 4 << 4 | 5 = 0x45.
// Hundreds are dropped, so 145 gives 0x45 too.
BYTE CTernAutoData::ConvertHexaBytetoBCD(BYTE value) {
    return static_cast<BYTE>(((value % 100) / 10) << 4 | (value % 10));
}

}  // namespace gannet
