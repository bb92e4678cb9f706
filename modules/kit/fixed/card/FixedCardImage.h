#pragma once
// The memory card of the fixed-pressure devices of both platforms: the header and five summed
// blocks with a one-byte length (download date; compliance; identity and first compliance; hour
// meter and pressure unit; prescription), the session area behind them (a session count, a
// record-length byte, then records every 13 bytes) and the 56-byte error area at a fixed place.
// What differs between the devices is configured: the session count's width, the error area's
// place and whether it is read. Every length, count and area is checked against the image before
// a byte of it is read; each module fills its own records from what is read.

#include <array>
#include <cstddef>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::fixed {

// The identity block's two texts, single-byte characters up to the first 0.
inline constexpr std::size_t kSerialLength = 20;
inline constexpr std::size_t kReferenceLength = 8;

struct FixedCardLayout {
    std::size_t sessionCountWidth = 2;  // bytes, high byte first
    std::size_t errorAreaOffset = 8192;
    bool readErrorArea = true;
    // The sums of the compliance and hour-meter blocks are not checked (the first software's cards).
    bool lenient = false;
};

// One session record as the card holds it.
struct FixedCardSession {
    CMyOleDateTime start;  // seconds 0; invalid for a date that does not exist
    CMyOleDateTimeSpan total, usage, ramp;
    BYTE meanPressure = 0;  // tenths of cmH2O
    BYTE pressure = 0;
    // The record's sum over the bytes its length byte names, found where that length puts it.
    bool sumMatches = false;
};

struct FixedCard {
    CMyOleDateTime downloadDate;
    CMyOleDateTimeSpan complianceDuration;
    unsigned totalSessions = 0;
    CString serialNumber;
    CString patientReference;
    CMyOleDateTime firstCompliance;
    CMyOleDateTimeSpan hourMeterAtFirstCompliance;
    CMyOleDateTimeSpan hourMeter;
    bool hPa = false;  // unit byte 0xFF
    // Set, comfort, maximum ramp, ramp, patient pressure, alteration, humidifier, language, the
    // filter, mask, service and memory-card reminders.
    std::array<BYTE, 12> prescription{};
    std::vector<FixedCardSession> sessions;
    std::vector<BYTE> errorArea;  // empty when not read
};

// False for an image whose header, a block or an area does not fit, or whose sum differs (but for
// the blocks the lenient layout passes over); `card` is then incomplete.
bool ReadFixedCard(const BYTE* image, std::size_t size, const FixedCardLayout& layout, FixedCard& card);

// The download date, compliance figures and identity into the module's data object.
template <class Data>
void FillCardData(Data& data, const FixedCard& card) {
    data.SetDateTimeDownload(card.downloadDate);
    data.SetComplianceDuration(card.complianceDuration);
    data.SetTotalSessionsCount(card.totalSessions);
    data.SetSerialNumber(card.serialNumber);
    data.SetDateTime1stCompliance(card.firstCompliance);
    data.SetHourMeterAt1stCompliance(card.hourMeterAtFirstCompliance);
}

// A session of the module's class from record `index` (numbered from 1, from the card): state 1
// when its sum matches, else 3, and 2 over either when a date or span is not valid.
template <class Session>
void FillCardSession(Session& session, const FixedCardSession& record, std::size_t index) {
    session.SetNumber(static_cast<unsigned>(index + 1));
    session.SetDataOrigin(ORIGIN_MEMORY_CARD);
    session.SetState(record.sumMatches ? SESSION_VALID : SESSION_BAD_CHECKSUM);
    session.SetDateTime(record.start);
    session.SetGlobalDuration(record.total);
    session.SetUsingDuration(record.usage);
    session.SetRampDuration(record.ramp);
    if (record.start.GetStatus() != COleDateTime::valid || record.total.GetStatus() != COleDateTimeSpan::valid ||
        record.usage.GetStatus() != COleDateTimeSpan::valid || record.ramp.GetStatus() != COleDateTimeSpan::valid)
        session.SetState(SESSION_INVALID_DATE);
    session.SetMeanPressure(static_cast<unsigned>(record.meanPressure));
    session.SetPressure(static_cast<unsigned>(record.pressure));
}

// The prescription block into the module's settings record, in the block's order.
template <class Settings>
void FillPrescription(Settings& s, const std::array<BYTE, 12>& p) {
    s.SetPressure(p[0]);
    s.SetComfortPressure(p[1]);
    s.SetMaxRampTime(p[2]);
    s.SetRampTime(p[3]);
    s.SetPatientPressure(p[4]);
    s.SetPressureAlter(p[5]);
    s.SetHumidifierSetting(p[6]);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(p[7]));
    s.SetReminderFilter(p[8]);
    s.SetReminderMask(p[9]);
    s.SetReminderService(p[10]);
    s.SetReminderMemoryCard(p[11]);
}

}  // namespace modkit::fixed
