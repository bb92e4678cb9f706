/*
 * Sends "@" commands through the inherited link calls and decodes the answers by byte position.
 * The answer buffer is shared, so a getter must take its bytes before the next command goes out.
 * Values outside the accepted range end in a protocol exception.
 */
#include "modules/kit/fixed/link/FixedCommandSet.h"

#include <array>

namespace modkit::fixed {

namespace {

constexpr std::array<AnswerLength, 4> kAnswerLengths{{
    {'!', FixedCommandSet::kSettingsAnswer},
    {'F', FixedCommandSet::kSampleAnswer},
    {'d', FixedCommandSet::kUserSettingsAnswer},
    {'n', FixedCommandSet::kErrorPageAnswer},
}};

}  // namespace

FixedCommandSet::FixedCommandSet() : CommonCommandSet(Config{kAnswerLengths, {}}) {}

void FixedCommandSet::GetErrorStackAndCounters(CByteArray& out) {
    out.RemoveAll();
    // Three pages or none: half an error area would be read as counters and errors it is not.
    CByteArray pages;
    // Each page answer carries its own number in byte 2 and its data from byte 3, so a full read
    // gives 3 * 20 = 60 bytes in page order.
    for (int page = 0; page < kErrorPages; ++page) {
        SendFormatted("@n%X", static_cast<unsigned>(page));
        RequireAnswer(3 + kErrorPageBytes);
        if (m_receive[2] != page) ThrowProtocolException(PROTOCOL_UNKNOWN_ANSWER, SERIAL_LINK_NO_ERROR);
        for (int i = 0; i < kErrorPageBytes; ++i) pages.Add(m_receive[3 + static_cast<DWORD>(i)]);
    }
    out.Append(pages);
}

int FixedCommandSet::GetPressureSensorTypeAndOffset(BYTE& offset) {
    offset = 0;
    SendText("@B");
    const BYTE type = RawAt(2);
    if (type < '0' || type > '9') ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    offset = static_cast<BYTE>(HexAt(3, 2));
    return type - '0';
}

void FixedCommandSet::SetPressureSensorOffset(BYTE offset) {
    SendFormatted("@C%02X", static_cast<unsigned>(offset));
}

void FixedCommandSet::RefuseIf(bool refused) {
    if (refused) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
}

CMyOleDateTime FixedCommandSet::ReminderDateAt(DWORD at) {
    const int day = RawAt(at);
    const int month = RawAt(at + 1);
    const int year = RawAt(at + 2);
    // Sends nothing: the answer must already be received. Bytes are unsigned, so upper bounds
    // suffice; 15, 6, 24 gives 15 June 2024.
    if (day > 31 || month > 12 || year > 99) ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
    return CMyOleDateTime(2000 + year, month, day, 0, 0, 0);
}

}  // namespace modkit::fixed
