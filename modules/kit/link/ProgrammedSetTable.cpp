/*
 * Decodes the device's table of programmed sets and formats dates for writing a set. ValueImage
 * reduces the raw answer to one byte a word, and the slot functions then read the date at the
 * start of a slot in that image. The digit helpers serve SetFrames, which tests DateWritable
 * before it calls DateDigits.
 */
#include "modules/kit/link/ProgrammedSetTable.h"

#include <cstdio>

#include "wren/protocol/NewProtocol.h"

namespace modkit {

bool ProgrammedSetTable::ValueImage(const CByteArray& words, UINT recordWords, UINT slotCount,
                                    std::vector<BYTE>& values) {
    values.clear();
    const auto count = static_cast<unsigned long long>(recordWords) * slotCount;
    // The product is taken in 64 bits, so two large UINTs cannot wrap into a size that matches.
    // The minimum record length is what lets SlotDate read slot[0] to slot[4] unchecked.
    if (recordWords < kDateBytes || static_cast<unsigned long long>(words.GetSize()) != 2 * count) return false;
    values.reserve(static_cast<std::size_t>(count));
    // Two slots of 5 words come as 20 bytes: indexes 1, 3 and on to 19 give 10 values.
    for (INT_PTR i = 1; i < words.GetSize(); i += 2) values.push_back(words[i]);
    return true;
}

bool ProgrammedSetTable::SlotDate(const BYTE* slot, CMyOleDateTime& date) {
    const int day = NewProtocol::ConvertBCDbytetoHexa(slot[0]);
    const int month = NewProtocol::ConvertBCDbytetoHexa(slot[1]);
    const int year = NewProtocol::ConvertBCDbytetoHexa(slot[2]);
    const int hour = NewProtocol::ConvertBCDbytetoHexa(slot[3]);
    const int minute = NewProtocol::ConvertBCDbytetoHexa(slot[4]);
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59) return false;
    const CMyOleDateTime d(year <= 96 ? 2000 + year : 1900 + year, month, day, hour, minute, 0);
    if (d.GetStatus() != COleDateTime::valid) return false;
    date = d;
    return true;
}

bool ProgrammedSetTable::SlotDated(const BYTE* slot, const CMyOleDateTime& date) {
    CMyOleDateTime held;
    // Seconds are not compared: a date of 10:30:45 matches a slot holding 10:30.
    return SlotDate(slot, held) && date.GetStatus() == COleDateTime::valid && held.GetYear() == date.GetYear() &&
           held.GetMonth() == date.GetMonth() && held.GetDay() == date.GetDay() && held.GetHour() == date.GetHour() &&
           held.GetMinute() == date.GetMinute();
}

std::string ProgrammedSetTable::Hex2(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string ProgrammedSetTable::Dec2(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool ProgrammedSetTable::DateWritable(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && date.GetYear() >= 1000;
}

std::string ProgrammedSetTable::DateDigits(const CMyOleDateTime& date) {
    // The year as the device takes it: its decimal text from the third character on.
    const std::string year = std::to_string(date.GetYear());
    // 5 March 2024, 14:07 gives 0503241407. DateWritable's minimum year of 1000 ensures that
    // substr(2) leaves at least two digits.
    return Dec2(date.GetDay()) + Dec2(date.GetMonth()) + year.substr(2) + Dec2(date.GetHour()) + Dec2(date.GetMinute());
}

}  // namespace modkit
