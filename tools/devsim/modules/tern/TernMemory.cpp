/*
 * Keeps a device's bank 0 as one vector of 16-bit words indexed by device address, and answers the
 * command letters that read and change it. Construction sizes the memory and leaves it zero, and
 * the filling methods then write sessions, stacks, counters and names into it at the places the
 * layout gives. InstallWordMemory binds the letters to a shared WordMemory, so what a filling
 * method or "@I" writes is what a later "@U" reads. The session methods share the write position,
 * the newest session and the session count, and these must agree before SetCurrentSession links
 * the session in progress to the one before it.
 */
#include "tools/devsim/modules/tern/TernMemory.h"

#include <algorithm>
#include <cstdio>

namespace devsim::tern {

// A text of the wrong length leaves `out` untouched, but a bad digit is found only after clearing,
// so on false `out` may hold the bytes read before it.
bool HexBytes(const std::string& text, std::size_t from, std::size_t count, std::vector<std::uint8_t>& out) {
    if (text.size() != from + 2 * count) return false;
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
        unsigned v = 0;
        if (!ParseHex(text, from + 2 * i, 2, v)) return false;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

// Keeps the last two decimal digits, one a nibble: 47 gives 0x47 and 2024 gives 0x24, so a full
// year can be passed.
std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) % 10 * 16 + value % 10);
}

// Arguments the format does not use are ignored, so callers pass only what they need. Each
// conversion must take an unsigned, and text past 95 characters is cut.
std::string Format(const char* format, unsigned a, unsigned b, unsigned c, unsigned d, unsigned e) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

// The vector spans the base as well as the words, so a device address indexes it directly with
// nothing subtracted. Ring, patient and set-table values are copied out of the layout, and later
// changes to the copies do not reach `layout`.
WordMemory::WordMemory(const MemoryLayout& l)
    : layout(l),
      memory(l.base + l.words, 0),
      ringStart(l.ring),
      ringSize(l.ringSize),
      writePosition(l.ring),
      newestSession(l.ring),
      patientInfoAddress(l.patientInfo),
      patientInfoSize(l.patientInfoSize),
      setSize(l.setSize),
      setCount(l.setCount) {}

bool WordMemory::WriteSession(std::vector<std::uint16_t> header, const std::vector<std::uint8_t>& records) {
    // Room is counted in words: the header, two markers, and the record bytes halved and rounded
    // up. A 40-word header with 5 record bytes needs 40 + 2 + 3 = 45. An empty header is refused
    // because its last word has to take the checksum.
    if (header.empty() || header.size() + 2 + (records.size() + 1) / 2 > ringSize) return false;
    // The first session of a ring has no predecessor and stores address 0.
    const unsigned previous = sessionCount > 0 ? newestSession : 0;
    // The links go in before the sum is taken because the checksum covers them. A header too short
    // for both words goes without.
    if (layout.previousWord + 1 < header.size()) {
        header[layout.previousWord] = static_cast<std::uint16_t>(previous & 0xFFFF);
        header[layout.previousWord + 1] = static_cast<std::uint16_t>(previous >> 16);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < header.size(); ++i) sum += header[i];
    for (std::uint8_t b : records) sum += b;
    header.back() = static_cast<std::uint16_t>(sum & 0xFF);

    // `at` runs on past the ring's end while RingWord wraps each access; only the new write
    // position is folded back. In a 1000-word ring at 0, 20 words from 990 leave `at` at 1010 and
    // the write position at 10.
    unsigned at = writePosition;
    RingWord(at++) = 0xFEA1;
    for (std::uint16_t w : header) RingWord(at++) = w;
    RingWord(at++) = 0x0392;
    // The first byte of a pair is the high one. An odd last byte gets a zero low byte, which
    // leaves the checksum as it was.
    for (std::size_t i = 0; i < records.size(); i += 2) {
        const std::uint8_t low = i + 1 < records.size() ? records[i + 1] : 0;
        RingWord(at++) = static_cast<std::uint16_t>(records[i] << 8 | low);
    }
    // This takes the old write position, so it must come before the next line moves it. Both, and
    // the count, must be set before SetCurrentSession, which links back to the newest session and
    // clears header words at the new position.
    newestSession = writePosition;
    writePosition = ringStart + (at - ringStart) % ringSize;
    ++sessionCount;
    SessionCountChanged();
    SetCurrentSession(0);
    return true;
}

// An entry takes six words with one byte in each: number, day, month, year, hour, minute. Days and
// hours are counted up without a carry, so `first` must leave room for two more of both. From day
// 5 at 9 o'clock, the third information entry starts 12 words into its stack and holds 3, 0x07,
// ..., 0x11.
void WordMemory::WriteIdentityStacks(const StackDate& first) {
    const auto stack = [&](unsigned at, int entries, int firstNumber) {
        for (int e = 0; e < entries; ++e) {
            const unsigned w = layout.identity + at + 6u * static_cast<unsigned>(e);
            const std::uint8_t values[6] = {static_cast<std::uint8_t>(firstNumber + e),
                                            Bcd(first.day + e),
                                            Bcd(first.month),
                                            Bcd(first.year),
                                            Bcd(first.hour + e),
                                            Bcd(first.minute)};
            for (int k = 0; k < 6; ++k) memory[w + k] = values[k];
        }
    };
    stack(layout.infoStack, 3, 1);
    stack(layout.errorStack, 2, 20);
    stack(layout.hhErrorStack, 1, 40);
}

// `reference` must have eight readable characters, since the loop does not stop at a terminator.
// Fifteen words of the configuration block are written: 0-7 the reference, 8-12 the first use, 13
// and 14 the last two arguments.
void WordMemory::WriteCounters(unsigned hours, unsigned minutes, unsigned sessions, const char* reference,
                               const StackDate& firstUse, unsigned word13, unsigned word14) {
    memory[layout.compliance] = static_cast<std::uint16_t>(hours);
    memory[layout.compliance + 1] = static_cast<std::uint16_t>(minutes);
    memory[layout.compliance + 2] = static_cast<std::uint16_t>(sessions);
    for (unsigned i = 0; i < 8; ++i) memory[layout.configBlock + i] = static_cast<std::uint8_t>(reference[i]);
    const std::uint8_t first[] = {Bcd(firstUse.day), Bcd(firstUse.month), Bcd(firstUse.year), Bcd(firstUse.hour),
                                  Bcd(firstUse.minute)};
    for (unsigned i = 0; i < 5; ++i) memory[layout.configBlock + 8 + i] = first[i];
    memory[layout.configBlock + 13] = static_cast<std::uint16_t>(word13);
    memory[layout.configBlock + 14] = static_cast<std::uint16_t>(word14);
}

void WordMemory::StartSettingsStack(const std::vector<std::uint16_t>& record) {
    for (unsigned i = 0; i < layout.settingsEntries * layout.settingsEntrySize; ++i)
        memory[layout.settingsStack + i] = 0;
    // Steps the newest entry back by one because PushSettingsRecord steps it forward again, so the
    // record lands where the layout put it: with 5 entries and newest 2, this gives 1 and the push
    // returns to 2. Adding the entry count first keeps 0 from going below zero, and the max avoids
    // a division by zero when there is no stack.
    layout.settingsNewest = (layout.settingsNewest + layout.settingsEntries - 1) % std::max(layout.settingsEntries, 1u);
    PushSettingsRecord(record);
}

void WordMemory::PushSettingsRecord(const std::vector<std::uint16_t>& record) {
    if (layout.settingsEntries == 0) return;
    layout.settingsNewest = (layout.settingsNewest + 1) % layout.settingsEntries;
    const unsigned at = layout.settingsStack + layout.settingsNewest * layout.settingsEntrySize;
    // Writes the whole entry, so a short record leaves nothing of the settings that were there
    // before; a longer one is cut to the entry size.
    for (unsigned k = 0; k < layout.settingsEntrySize; ++k) memory[at + k] = k < record.size() ? record[k] : 0;
}

// Needs a stack of at least one entry, because it divides by the count. `back` wraps round the
// stack: with 5 entries and newest 1, three changes back is (1 + 5 - 3) % 5 = entry 3.
std::vector<std::uint16_t> WordMemory::SettingsRecord(unsigned back, unsigned words) const {
    const unsigned entries = layout.settingsEntries;
    const unsigned entry = (layout.settingsNewest + entries - back % entries) % entries;
    const unsigned at = layout.settingsStack + entry * layout.settingsEntrySize;
    return {memory.begin() + at, memory.begin() + at + std::min(words, layout.settingsEntrySize)};
}

void WordMemory::FillPatientArea() {
    for (unsigned i = 0; i < layout.patientInfoSize; ++i) memory[layout.patientInfo + i] = static_cast<std::uint8_t>(i);
}

// `period` must not be 0 when the layout has a flow ring. First 100 and period 50 repeat 100 to
// 149; values above 255 keep their low byte.
void WordMemory::FillFlow(unsigned first, unsigned period) {
    for (unsigned i = 0; i < layout.flowSize; ++i)
        memory[layout.flow + i] = static_cast<std::uint8_t>(first + i % period);
}

void WordMemory::SetPatientNames(const std::u16string& last, const std::u16string& first) {
    // Clearing the area first removes the tail of a longer earlier name and leaves the physician
    // fields empty.
    for (unsigned i = 0; i < patientInfoSize; ++i) memory[patientInfoAddress + i] = 0;
    auto put = [this](const std::u16string& text, unsigned at, std::size_t width) {
        for (std::size_t i = 0; i < text.size() && i < width; ++i) {
            memory[patientInfoAddress + at + 2 * i] = static_cast<std::uint16_t>(text[i] >> 8);
            memory[patientInfoAddress + at + 2 * i + 1] = static_cast<std::uint16_t>(text[i] & 0xFF);
        }
    };
    // Thirty characters at two words each fill words 0-59, so the first name starts at 60 and ends
    // by word 99. Longer names are cut.
    put(last, 0, 30);
    put(first, 60, 20);
}

// `address` must not lie below the ring's start, as the subtraction is unsigned. With a ring of
// 0x100 words at 0x1000, address 0x1105 gives word 0x1005. The reference does not outlast a Resize
// that moves the vector.
std::uint16_t& WordMemory::RingWord(unsigned address) {
    return memory[ringStart + (address - ringStart) % ringSize];
}

// Header offsets count from the write position itself, with no start marker in front, unlike a
// session stored by WriteSession. Only the header and the running sums are cleared; words behind
// the given records keep what they had.
void WordMemory::SetCurrentSession(unsigned records) {
    for (unsigned i = 0; i < layout.headerWords + layout.currentSumsWords; ++i) RingWord(writePosition + i) = 0;
    // With no session kept (an erased ring) the chain ends inside the ring, where nothing follows.
    const unsigned previous = sessionCount > 0 ? newestSession : writePosition;
    RingWord(writePosition + layout.previousWord) = static_cast<std::uint16_t>(previous & 0xFFFF);
    RingWord(writePosition + layout.previousWord + 1) = static_cast<std::uint16_t>(previous >> 16);
    RingWord(writePosition + layout.recordCountWord) = static_cast<std::uint16_t>(records);
    // Records follow the header and sums without gaps: with a 40-word header, no sums and 12-word
    // records, record 2 starts 64 words after the write position.
    for (unsigned r = 0; r < records; ++r)
        for (unsigned w = 0; w < layout.currentRecordWords; ++w)
            RingWord(writePosition + layout.headerWords + layout.currentSumsWords + layout.currentRecordWords * r + w) =
                static_cast<std::uint16_t>(r * 16 + w);
}

// The count must be 0 before SetCurrentSession runs, so that it links the session in progress to
// its own position instead of to an erased session.
void WordMemory::EmptyRing(unsigned offset) {
    for (unsigned i = 0; i < ringSize; ++i) memory[ringStart + i] = 0;
    writePosition = newestSession = ringStart + offset % ringSize;
    sessionCount = 0;
    SessionCountChanged();
    SetCurrentSession(0);
}

unsigned WordMemory::CurrentSessionSize() const {
    const unsigned size = layout.headerWords + layout.currentSumsWords + 2;
    // The records are not counted, and an exact fit still has room: in a 1000-word ring at 0 with
    // a size of 42, position 958 reports 42 and position 959 reports 0.
    return writePosition + size <= ringStart + ringSize ? size : 0;
}

// The bytes depend on nothing but the counter, so a reader can recompute a buffer from its first
// two bytes if the counter fits in 16 bits. For counter 258, frame 1 is 3, 15, 254, 39, 59, 0,
// each sum cut to its low byte.
std::vector<std::uint8_t> ScriptedBuffer(int counter) {
    std::vector<std::uint8_t> bytes(1502, 0);
    bytes[0] = static_cast<std::uint8_t>(counter >> 8);
    bytes[1] = static_cast<std::uint8_t>(counter & 0xFF);
    for (int k = 0; k < 250; ++k) {
        std::uint8_t* f = &bytes[static_cast<std::size_t>(2 + 6 * k)];
        f[0] = static_cast<std::uint8_t>(k + counter);
        f[1] = static_cast<std::uint8_t>(counter * 7 + k);
        f[2] = static_cast<std::uint8_t>(255 - k);
        f[3] = static_cast<std::uint8_t>(k * 37 + counter);
        f[4] = static_cast<std::uint8_t>(k * 53 + counter * 3);
        f[5] = static_cast<std::uint8_t>((counter >> 8) ^ k);
    }
    return bytes;
}

namespace {

// The parameters are hex digits: one of bank, two of count, six of address, then four a word.
// "00200010012345678" puts 0x1234 at 0x100 and 0x5678 at 0x101. Error 01 means malformed
// parameters, 02 a place outside bank 0.
Reply WriteMemory(WordMemory& m, const Command& c) {
    const std::string& p = c.parameters;
    unsigned bank = 0, count = 0, address = 0;
    if (!ParseHex(p, 0, 1, bank) || !ParseHex(p, 1, 2, count) || !ParseHex(p, 3, 6, address) || count == 0 ||
        count > 12 || p.size() != 9 + 4 * count)
        return Reply::Error("01");
    if (bank != 0 || address + count > m.memory.size()) return Reply::Error("02");
    for (unsigned i = 0; i < count; ++i) {
        unsigned word = 0;
        if (!ParseHex(p, 9 + 4 * i, 4, word)) return Reply::Error("01");
        m.memory[address + i] = static_cast<std::uint16_t>(word);
    }
    return Reply::Answer("@I");
}

// Stops at the end of memory, so an area reaching past it is cleared only as far as it exists.
void Clear(WordMemory& m, unsigned from, unsigned count) {
    for (unsigned i = 0; i < count && from + i < m.memory.size(); ++i) m.memory[from + i] = 0;
}

// The code is a set of bits and one command can erase several areas: 0x21 empties the ring and
// clears the patient information.
Reply Erase(WordMemory& m, const Command& c) {
    unsigned code = 0;
    if (c.parameters.size() != 2 || !ParseHex(c.parameters, 0, 2, code)) return Reply::Error("01");
    const MemoryLayout& l = m.layout;
    if (code & 0x01) m.EmptyRing(0);
    if (code & 0x02) Clear(m, l.compliance, l.complianceSize);
    if (code & 0x08) {
        // Thirty words are five entries of six, the same span that "@n" sends from each of these
        // two stacks.
        Clear(m, l.identity + l.infoStack, 30);
        Clear(m, l.identity + l.errorStack, 30);
    }
    if (code & 0x20) Clear(m, m.patientInfoAddress, m.patientInfoSize);
    if (code & 0x80) {
        const std::size_t table = std::size_t{m.setSize} * m.setCount;
        Clear(m, l.programmedSets, static_cast<unsigned>(std::min(table, m.memory.size() - l.programmedSets)));
    }
    // The personality gets the whole code, including bits with no branch above such as 0x10.
    m.EraseOwn(code);
    return Reply::Answer("@o");
}

Reply RealTimeBuffer(WordMemory& m) {
    // Forced busy answers come first and count down in scripted and unscripted mode alike.
    if (m.realTimeBusy > 0) {
        --m.realTimeBusy;
        return Reply::Answer("@p!");
    }
    if (m.realTimeScripted) {
        if (m.realTimeCounters.empty()) return Reply::Answer("@p!");
        const int counter = m.realTimeCounters.front();
        m.realTimeCounters.pop_front();
        ++m.realTimeBuffers;
        std::string answer = "@p";
        // The sequence byte has its top bit set, so it cannot be mistaken for the '!' of a busy
        // answer. The first buffer after "@q" carries 0x81, and the 128th wraps to 0x80.
        answer += static_cast<char>(0x80 | (m.realTimeBuffers & 0x7F));
        answer += '\0';
        for (std::uint8_t b : ScriptedBuffer(counter)) {
            answer += '\0';
            answer += static_cast<char>(b);
        }
        return Reply::Answer(answer);
    }
    if (m.realTimePeriodMs > 0) {
        const auto now = std::chrono::steady_clock::now();
        // A busy answer leaves the stored time alone, so frequent polling does not put off the
        // next buffer.
        if (now - m.lastRealTimeBuffer < std::chrono::milliseconds(m.realTimePeriodMs)) return Reply::Answer("@p!");
        m.lastRealTimeBuffer = now;
    }
    ++m.realTimeBuffers;
    std::string answer = "@p";
    answer += static_cast<char>(0x80 | (m.realTimeBuffers & 0x7F));  // never '!' here
    answer += '\0';
    const int seed = m.RealTimeSeed();
    // Sends 1502 pairs, the first byte alternating 0 and 1 and the second counting up from the
    // seed. With seed 0, pair 3 of the first buffer is 1, 4.
    for (int i = 0; i < 1502; ++i) {
        answer += static_cast<char>(i & 1);
        answer += static_cast<char>((seed + i + m.realTimeBuffers) & 0xFF);
    }
    return Reply::Answer(answer);
}

// The frame count is raised before use, so with step 3 the second frame's samples start at 6 and
// count up by one. Neither "@:" nor "@Z" resets the count.
std::string StreamFrame(WordMemory& m) {
    ++m.streamFrames;
    std::string frame = "@:";
    for (unsigned i = 0; i < m.streamSampleBytes; ++i)
        frame += static_cast<char>((m.streamFrames * m.streamStep + static_cast<int>(i)) & 0xFF);
    return frame;
}

Reply ReadBankZero(WordMemory& m, const Command& c, const Handler& others, DeviceSimulator& sim, DeviceState& s) {
    unsigned bank = 0, address = 0, length = 0;
    if (c.parameters.size() != 11 || !ParseHex(c.parameters, 0, 1, bank) || !ParseHex(c.parameters, 1, 6, address) ||
        !ParseHex(c.parameters, 7, 4, length))
        return Reply::Error("01");
    // Another bank's command is passed on whole, before its address is checked against this
    // memory, whose size says nothing about that bank.
    if (bank != 0) return others ? others(sim, s, c) : Reply::Error("02");
    if (address + length > m.memory.size()) return Reply::Error("02");
    std::string answer = "@U";
    answer.reserve(2 + 2 * length);
    for (unsigned i = 0; i < length; ++i) {
        answer += static_cast<char>(m.memory[address + i] >> 8);
        answer += static_cast<char>(m.memory[address + i] & 0xFF);
    }
    return Reply::Answer(answer);
}

}  // namespace

void InstallWordMemory(DeviceSimulator& sim, const std::shared_ptr<WordMemory>& memory) {
    // The registered handler holds its own shared pointer, which keeps the memory alive as long as
    // the simulator keeps the handler.
    auto on = [&sim, memory](char letter, auto f) {
        sim.Register(letter,
                     [memory, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *memory, c); });
    };
    using M = WordMemory;
    // Must be fetched before 'U' is registered below; afterwards it would return this module's own
    // handler, and a read of another bank would call itself without end.
    const Handler others = sim.HandlerFor('U');
    on('U', [others](DeviceSimulator& d, DeviceState& s, M& m, const Command& c) {
        return ReadBankZero(m, c, others, d, s);
    });
    on('I', [](DeviceSimulator&, DeviceState&, M& m, const Command& c) { return WriteMemory(m, c); });
    on('o', [](DeviceSimulator&, DeviceState&, M& m, const Command& c) { return Erase(m, c); });
    on('y', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        return Reply::Answer(Format("@y%04X%06X", m.layout.headerWords, m.newestSession));
    });
    // Five pairs follow, each four digits of size and six of address. The patient area comes from
    // the members, not the layout, so a personality can move it after construction.
    on('w', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        const MemoryLayout& l = m.layout;
        std::string answer = "@w0000";
        answer += Format("%04X%06X", l.identitySize, l.identity);
        answer += Format("%04X%06X", m.patientInfoSize, m.patientInfoAddress);
        answer += Format("%04X%06X", m.CurrentSessionSize(), m.CurrentSessionAddress());
        answer += Format("%04X%06X", l.complianceSize, l.compliance);
        answer += Format("%04X%06X", l.configBlockSize, l.configBlock);
        return Reply::Answer(answer);
    });
    on('x', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        const MemoryLayout& l = m.layout;
        return Reply::Answer(
            Format("@x%06X%02X%02X%02X", l.settingsStack, l.settingsEntries, l.settingsEntrySize, l.settingsNewest));
    });
    // The size leaves out the units below the base and is given in 1024 words: 262144 words are
    // sent as "100".
    on('Y', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        std::string answer =
            Format("@Y%03X%06X%06X%06X", static_cast<unsigned>((m.memory.size() - m.layout.base) / 1024), m.ringStart,
                   m.ringSize, m.writePosition);
        if (m.layout.sramFields > 3) answer += Format("%06X", 0);
        return Reply::Answer(answer);
    });
    on('/', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        return Reply::Answer(Format("@/%04X%06X%02X%02X", m.setSize, m.layout.programmedSets, m.setCount, 0));
    });
    on('n', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        std::string answer = "@n";
        // Sends the low byte of each word, which is all that WriteIdentityStacks puts there, 60
        // bytes in all.
        for (unsigned stack : {m.layout.infoStack, m.layout.errorStack})
            for (unsigned i = 0; i < 30; ++i)
                answer += static_cast<char>(m.memory[m.layout.identity + stack + i] & 0xFF);
        return Reply::Answer(answer);
    });
    on('q', [](DeviceSimulator&, DeviceState&, M& m, const Command&) {
        m.realTimeBuffers = 0;
        return Reply::Answer("@q");
    });
    on('p', [](DeviceSimulator&, DeviceState&, M& m, const Command&) { return RealTimeBuffer(m); });
    // The stream is started by the action carried in the reply, not by the handler itself. That
    // action and the frame source each hold the memory's shared pointer, since they are used after
    // the handler has returned.
    on(':', [memory](DeviceSimulator&, DeviceState&, M&, const Command&) {
        return Reply{"@:", [memory](DeviceSimulator& d) {
                         d.StartStream(20, [memory](DeviceState&) { return StreamFrame(*memory); });
                     }};
    });
    on('Z', [](DeviceSimulator& d, DeviceState&, M&, const Command&) {
        d.StopStream();
        return Reply::Answer("@Z");
    });
}

}  // namespace devsim::tern
