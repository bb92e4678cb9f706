/*
 * Turns the raw bytes of one download into sessions and settings, and copies and exports the
 * result. SortSessionFromDLD drives the work: it tells a card image from a device image, has the
 * matching parser fill the object, then registers the settings and refreshes the ones in force
 * from the newest of them. NewDeviceSession and ReadSettingsStack supply the bilevel parts of a
 * device image, its sessions and its settings stack. A flag remembers that a device image was
 * parsed, so that a repeated parse clears the earlier result first.
 */
#include "modules/petrel/data/CTernBilData.h"

#include <array>
#include <cmath>
#include <memory>

#include "modules/kit/data/BilevelTextColumns.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/tern/data/DeviceImageHead.h"
#include "modules/kit/tern/data/SettingsPeriods.h"
#include "modules/kit/tern/data/StackRecord.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/CArchive.h"

namespace petrel {

// The quoted name is how data files find this class, so changing it would leave existing files
// unreadable.
IMPLEMENT_SERIAL_NAMED(CTernBilData, "CTernBilData", CObject, 1)

namespace {

using modkit::tern::DeviceImageHead;
using modkit::tern::WordOffset;

// The settings in force take the newest stack record's fourteen fields, all that a stack record
// holds: the whole record would put its defaults over what the image, the card or the device view
// gave them (patient reference, hour meter, languages, detection parameters, reminders).
void TakeStackFields(CTernBilSettings& current, const CTernBilSettings& newest) {
    // The shared helper handles the record's leading fields; the setters below add the eight that
    // ParseLastSettingsBuf reads itself, then the date.
    modkit::tern::TakeStackRecordHead(current, newest);
    current.SetHighPressureSetting(newest.GetIPAPSetting());
    current.SetLowPressureSetting(newest.GetEPAPSetting());
    current.SetBackUpFrequency(newest.GetBackUpFrequency());
    current.SetIERatio(newest.GetIERatio());
    current.SetSensibiliteInspiBil(newest.GetSensibiliteInspiBil());
    current.SetSensibiliteExpiBil(newest.GetSensibiliteExpiBil());
    current.SetRiseTime(newest.GetRiseTime());
    current.SetCalibrationFlag(newest.GetCalibrationFlag());
    current.SetDate(newest.GetDate());
}

// The text export's columns, shared with the Morvane bilevel module but for three titles.
const auto kExportColumns = modkit::BilevelExportColumns<CTernBilSession, CTernBilSettings>(
    {.number = 2504, .apneas = 2036, .hypopneas = 2039});

}  // namespace

// The pointer leads into the session's own channel, so it is valid only while that session lives.
// A null session also gives null.
const std::vector<WORD>* SettingsChangeFlags(const CTernBaseSession* session) {
    const auto* s = dynamic_cast<const CTernBilSession*>(session);
    return s ? &s->GetChannel(CTernBilSession::CHANNEL_FLAGS1) : nullptr;
}

CTernBilData::CTernBilData() = default;

CTernBilData::CTernBilData(const CTernBilData& other) : CTernBilData() {
    *this = other;
}

// Members added to this class must be copied here by hand. m_Parsed travels with the data: without
// it, parsing the copy again would skip the clearing and add its sessions twice.
CTernBilData& CTernBilData::operator=(const CTernBilData& other) {
    if (this == &other) return *this;
    AssignTernFields(other);
    m_NumberOfCurves = other.m_NumberOfCurves;
    m_Parsed = other.m_Parsed;
    return *this;
}

void CTernBilData::ASCIIExport(CString& text) {
    const std::span<const modkit::TextColumn<CTernBilSession>> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    DateFilteredArray<CTernBaseSession>::PointerArray sessions;
    m_Sessions.GetAllElements(sessions);
    m_Sessions.GetOverlappedElements(sessions);
    // Sessions that are not OK are exported too, after the regular and overlapped ones have been
    // gathered.
    for (int i = 0; i < GetNotOKSessionCount(); ++i) sessions.Add(GetNotOKSession(i));
    for (INT_PTR i = 0; i < sessions.GetSize(); ++i)
        if (const auto* s = dynamic_cast<const CTernBilSession*>(sessions[i]))
            modkit::AppendTextLine(text, columns, *s);
    text += u"\r\n";
}

// Dropping the flag along with the data makes the next device parse start as a first one.
void CTernBilData::ClearParsedData() {
    TernDataOf::ClearParsedData();
    m_Parsed = false;
}

int CTernBilData::SortSessionFromDLD() {
    if (m_RawData.GetSize() == 0) return -1;
    int result = 0;
    // The first byte selects the parser: 1 is a device image, anything else goes to the card
    // parser.
    if (m_RawData[0] != 1) {
        result = CTernBilSCard::ParseData(*this, m_RawData);
    } else {
        // A second parse of the same object starts from nothing, so that its sessions are not
        // added again as overlaps of themselves; what the device view read from the device itself
        // (its session count, version, hour meter and settings) stays.
        if (m_Parsed) {
            // These are copies by value because ClearParsedData would wipe the originals. They are
            // put back before the parse, so whatever the parse sets lands on top of them.
            const unsigned int total = GetTotalSessionsCount();
            const CString version = GetSoftwareVersion();
            const CMyOleDateTimeSpan hourMeter = GetHourMeter();
            const CTernBilSettings current = m_CurrentSettings;
            const CTernBilSettings defaults = m_DefaultSettings;
            ClearParsedData();
            SetTotalSessionsCount(total);
            SetSoftwareVersion(version);
            SetHourMeter(hourMeter);
            m_CurrentSettings = current;
            m_DefaultSettings = defaults;
        }
        result = ParseDeviceImage(modkit::tern::ImageInventory::Replaces);
        // Set even when the parse fails, since a failed one may already have added sessions.
        m_Parsed = true;
    }
    TimeStampAndRegisterSettings();
    // The newest record is the last one registered, so registration has to come first. With no
    // settings, those in force stay untouched.
    if (const int count = m_Settings.GetCount(); count > 0)
        if (const auto* newest = dynamic_cast<const CTernBilSettings*>(m_Settings.GetAt(count - 1)))
            TakeStackFields(m_CurrentSettings, *newest);
    return result;
}

// The product is widened before multiplying so that it cannot wrap at 32 bits. The tests run left
// to right: the stack offset is used only once WordOffset has succeeded.
bool CTernBilData::ReadSettingsStack(const DeviceImageHead& head) {
    std::size_t stack = 0;
    const std::size_t words = static_cast<std::size_t>(head.stackCount) * head.stackRecordWords;
    return head.stackRecordWords >= kStackRecordFields &&
           WordOffset(m_RawData, head.base, head.stackAddress, words, stack) &&
           ParseLastSettingsBuf(head.stackCount, head.stackRecordWords, stack, head.stackIndex);
}

// Old temporary settings go first, so a rejected stack leaves none behind; an empty stack counts
// as success. The position is tested against the size before the unsigned subtraction, which would
// otherwise wrap.
bool CTernBilData::ParseLastSettingsBuf(unsigned int count, unsigned int recordWords, std::size_t position,
                                        unsigned int startIndex) {
    RemoveAllTempSettings();
    if (count == 0) return true;
    const std::size_t size = static_cast<std::size_t>(m_RawData.GetSize());
    const std::size_t recordBytes = 2 * static_cast<std::size_t>(recordWords);
    // An index outside the stack would start the walk outside it.
    if (startIndex >= count || recordWords < kStackRecordFields || position > size ||
        count * recordBytes > size - position)
        return false;
    // The stack is a ring walked backwards from the newest record: with 4 records and start index
    // 1 the order is 1, 0, 3, 2.
    unsigned int index = startIndex;
    for (unsigned int n = 0; n < count; ++n) {
        const BYTE* w = m_RawData.GetData() + position + recordBytes * index;
        auto s = std::make_unique<CTernBilSettings>(m_DeviceType == DEVICE_TYPE_NONE ? SOMNIVALE_MAPLE : m_DeviceType);
        modkit::tern::ReadStackRecordHead(*s, w);
        // Words have their low byte second, so word n is at 2n + 1: byte 13 is word 6, and byte 27
        // is word 13, the last one needed.
        s->SetHighPressureSetting(w[13]);
        s->SetLowPressureSetting(w[15]);
        s->SetBackUpFrequency(w[17]);
        s->SetIERatio(w[19]);
        s->SetSensibiliteInspiBil(w[21]);
        s->SetSensibiliteExpiBil(w[23]);
        s->SetRiseTime(w[25]);
        s->SetCalibrationFlag(w[27]);
        // Ownership passes to the temporary settings.
        AddTempSettings(s.release());
        index = index == 0 ? count - 1 : index - 1;
    }
    return true;
}

// The zero length marks a stored session, whose checksum is verified, and the zero card flag gives
// it the device as origin. The caller owns the result.
CTernBilSession* CTernBilData::NewDeviceSession(unsigned int number, const CByteArray& bytes) {
    return new CTernBilSession(static_cast<int>(number), bytes.GetData(), static_cast<int>(bytes.GetSize()), nullptr, 0,
                               0);
}

}  // namespace petrel
