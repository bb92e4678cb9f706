/*
 * Parses a raw card image into a FixedCard in one forward pass: header, five blocks, session area,
 * error area. The blocks share one reader and one section that each NextBlock call moves on, so
 * the calls must stay in the card's order. The session area has no offset of its own; it starts
 * where the fifth block ends, while the error area sits at the configured offset. A refusal
 * returns at once and leaves the fields already filled in the card.
 */
#include "modules/kit/fixed/card/FixedCardImage.h"

#include <string>

#include "modules/kit/card/CardSections.h"
#include "modules/kit/fixed/data/FixedErrorArea.h"

namespace modkit::fixed {

namespace {

// Bytes each block must hold for what is read from it.
constexpr std::size_t kDownloadDateBytes = 6;
constexpr std::size_t kComplianceBytes = 5;
// 20 + 8 bytes of text, 5 of date and 3 of hour meter.
constexpr std::size_t kIdentityBytes = 36;
constexpr std::size_t kHourMeterBytes = 4;
constexpr std::size_t kPrescriptionBytes = 12;
// The session records are stepped by this size, whatever their length byte says.
constexpr std::size_t kSessionRecordBytes = 13;
constexpr BYTE kUnitByteHPa = 0xFF;

// Each byte becomes one UTF-16 unit of the same value, without a code page: 0xE9 gives U+00E9. A
// text that fills its field needs no closing 0.
CString AnsiText(const CardSectionReader& r, std::size_t at, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE c = r.U8(at + i);
        if (c == 0) break;
        text.push_back(static_cast<char16_t>(c));
    }
    return CString(std::move(text));
}

CMyOleDateTimeSpan HoursMinutes(int hours, int minutes) {
    return CMyOleDateTimeSpan(0, hours, minutes, 0);
}

// Day, month, year minus 2000, hour, minute from `at`.
CMyOleDateTime DayFirstDate(const CardSectionReader& r, std::size_t at) {
    // Bytes 15, 3, 24, 22, 30 give 15 March 2024, 22:30.
    return CMyOleDateTime(r.U8(at + 2) + 2000, r.U8(at + 1), r.U8(at), r.U8(at + 3), r.U8(at + 4), 0);
}

// The length test is what lets the caller read at fixed offsets from the body; a longer block
// passes and its extra bytes are ignored.
bool NextBlock(CardSectionReader& r, CardSection& s, std::size_t needed, bool tolerateSum) {
    return r.Next(s, !tolerateSum) && s.length >= needed;
}

}  // namespace

bool ReadFixedCard(const BYTE* image, std::size_t size, const FixedCardLayout& layout, FixedCard& card) {
    CardSectionReader r(image, size, 1);
    CardSection s;
    if (!r.ReadHeader()) return false;

    if (!NextBlock(r, s, kDownloadDateBytes, false)) return false;
    // Stored the other way round from DayFirstDate: minute, hour, a byte not read here, day,
    // month, year.
    card.downloadDate =
        CMyOleDateTime(r.U8(s.body + 5) + 2000, r.U8(s.body + 4), r.U8(s.body + 3), r.U8(s.body + 1), r.U8(s.body), 0);

    if (!NextBlock(r, s, kComplianceBytes, layout.lenient)) return false;
    // Hours take two bytes, high byte first, then minutes: 0x01, 0x2C, 0x1E give 300 h 30 min.
    card.complianceDuration = HoursMinutes(r.BE16(s.body), r.U8(s.body + 2));
    card.totalSessions = r.BE16(s.body + 3);

    if (!NextBlock(r, s, kIdentityBytes, false)) return false;
    card.serialNumber = AnsiText(r, s.body, kSerialLength);
    card.patientReference = AnsiText(r, s.body + kSerialLength, kReferenceLength);
    const std::size_t first = s.body + kSerialLength + kReferenceLength;
    card.firstCompliance = DayFirstDate(r, first);
    card.hourMeterAtFirstCompliance = HoursMinutes(r.BE16(first + 5), r.U8(first + 7));

    if (!NextBlock(r, s, kHourMeterBytes, layout.lenient)) return false;
    card.hourMeter = HoursMinutes(r.BE16(s.body), r.U8(s.body + 2));
    card.hPa = r.U8(s.body + 3) == kUnitByteHPa;

    if (!NextBlock(r, s, kPrescriptionBytes, false)) return false;
    for (std::size_t i = 0; i < kPrescriptionBytes; ++i) card.prescription[i] = r.U8(s.body + i);

    // The session area: the count, the record length, then the records.
    const std::size_t width = layout.sessionCountWidth == 1 ? 1 : 2;
    const std::size_t area = s.next;
    if (!r.Fits(area, width + 1)) return false;
    const std::size_t count = width == 1 ? r.U8(area) : r.BE16(area);
    const std::size_t length = r.U8(area + width);
    const std::size_t records = area + width + 1;
    // Checked once for all records, so the loop's reads stay inside the image. A two-byte count
    // gives at most 65535 * 13 = 851955 bytes, which cannot wrap.
    if (!r.Fits(records, count * kSessionRecordBytes)) return false;
    card.sessions.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = records + i * kSessionRecordBytes;
        FixedCardSession session;
        // The sum is taken over what the length byte names, within the image.
        session.sumMatches =
            length >= 1 && r.Fits(at, length) && Sum8(r.Data() + at, length - 1) == r.U8(at + length - 1);
        session.start = DayFirstDate(r, at);
        session.total = HoursMinutes(r.U8(at + 5), r.U8(at + 6));
        session.usage = HoursMinutes(r.U8(at + 7), r.U8(at + 8));
        session.meanPressure = r.U8(at + 9);
        session.ramp = HoursMinutes(0, r.U8(at + 10));
        session.pressure = r.U8(at + 11);
        card.sessions.push_back(session);
    }

    // Emptied before the early return, so a reused card does not keep an earlier image's errors.
    card.errorArea.clear();
    if (!layout.readErrorArea) return true;
    if (!r.Fits(layout.errorAreaOffset, kErrorAreaSize)) return false;
    card.errorArea.assign(r.Data() + layout.errorAreaOffset, r.Data() + layout.errorAreaOffset + kErrorAreaSize);
    return true;
}

}  // namespace modkit::fixed
