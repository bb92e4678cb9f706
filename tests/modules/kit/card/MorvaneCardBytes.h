#pragma once
// What the Morvane modules' card-image builders share (tests/modules/<module>/data/CardImages.h):
// big-endian words and texts, stack entries of low-byte BCD words, and the card's chain (the
// header with a one-byte length, then sections with two-byte lengths, each followed by the sum of
// its data) with the four sections every patient card begins with. A builder's card description
// names the fields these read (control, version, deviceType, softVersion, dl*, compliance*, totalSessions,
// temp, reference, first*).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "modules/kit/card/CardSections.h"
#include "modules/kit/data/Bcd.h"
#include "platform/core/WinTypes.h"

namespace card_test {

using Bytes = std::vector<BYTE>;

inline void PutBE16(Bytes& b, WORD v) {
    b.push_back(static_cast<BYTE>(v >> 8));
    b.push_back(static_cast<BYTE>(v));
}

inline void PutBE32(Bytes& b, DWORD v) {
    PutBE16(b, static_cast<WORD>(v >> 16));
    PutBE16(b, static_cast<WORD>(v));
}

// `count` characters, high byte first, zeros after the text.
inline void PutUtf16BE(Bytes& b, const std::u16string& s, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) PutBE16(b, i < s.size() ? s[i] : 0);
}

// A word whose low byte is the value in BCD.
inline void PutLowBcd(Bytes& b, int v) {
    PutBE16(b, modkit::DecimalToBcd(v));
}

inline void PutZeroWords(Bytes& b, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) PutBE16(b, 0);
}

struct StackEntrySpec {
    WORD number = 0;
    BYTE day = 0, month = 0, year = 0, hour = 0, minute = 0;  // plain numbers, written as BCD
};

inline void PutStack(Bytes& b, const std::array<StackEntrySpec, 5>& entries) {
    for (const StackEntrySpec& e : entries) {
        PutBE16(b, e.number);
        for (int v : {int(e.day), int(e.month), int(e.year), int(e.hour), int(e.minute)}) PutLowBcd(b, v);
    }
}

// The chain as the device writes it; the sum of section `badSum` (0 the header) is one off.
class CardChain {
public:
    explicit CardChain(int badSum) : m_badSum(badSum) {}

    void Put(const Bytes& body) { Put(body, body.size()); }
    // The sum covers the first `summed` bytes of the data.
    void Put(const Bytes& body, std::size_t summed) {
        if (m_index == 0) {
            m_out.push_back(static_cast<BYTE>(body.size()));
        } else {
            PutBE16(m_out, static_cast<WORD>(body.size()));
        }
        m_out.insert(m_out.end(), body.begin(), body.end());
        BYTE sum = modkit::Sum8(body.data(), summed);
        if (m_index == m_badSum) sum = static_cast<BYTE>(sum + 1);
        m_out.push_back(sum);
        ++m_index;
    }
    int Index() const { return m_index; }
    Bytes& Out() { return m_out; }

private:
    Bytes m_out;
    int m_index = 0;
    int m_badSum;
};

// The header, then sections 1 to 4: download date, compliance, the thirteen temporary parameters
// (5 and 6 two words each, low word first; `tempSpareWords` more words after them), reference and
// first compliance.
template <class Spec>
void PutHeadSections(CardChain& chain, const Spec& c, std::size_t tempSpareWords = 0) {
    const auto bcd = [](int v) { return modkit::DecimalToBcd(v); };
    Bytes header{c.control, c.version, c.deviceType};
    for (std::size_t i = 0; i < 13; ++i) header.push_back(i < c.softVersion.size() ? c.softVersion[i] : 0);
    chain.Put(header);
    chain.Put({bcd(c.dlSecond), bcd(c.dlMinute), bcd(c.dlHour), 0, bcd(c.dlDay), bcd(c.dlMonth), bcd(c.dlYear)});
    Bytes compliance;
    for (WORD w : {c.complianceHours, c.complianceMinutes, c.totalSessions}) PutBE16(compliance, w);
    chain.Put(compliance);
    Bytes temp;
    for (std::size_t i = 0; i < 13; ++i) {
        PutBE16(temp, static_cast<WORD>(c.temp[i]));
        if (i == 4 || i == 5) PutBE16(temp, static_cast<WORD>(c.temp[i] >> 16));
    }
    PutZeroWords(temp, tempSpareWords);
    chain.Put(temp);
    Bytes patient;
    PutUtf16BE(patient, c.reference, 8);
    for (int v : {int(c.firstDay), int(c.firstMonth), int(c.firstYear), int(c.firstHour), int(c.firstMinute)})
        PutLowBcd(patient, v);
    PutBE16(patient, c.firstMeterHours);
    PutBE16(patient, c.firstMeterMinutes);
    chain.Put(patient);
}

}  // namespace card_test
