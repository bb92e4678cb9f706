#pragma once
// The word memory of a Tern-platform device as the simulator plays it: bank 0, one word a unit,
// laid out by the personality (session ring, current session, identity block with its three
// stacks, patient information, configuration and compliance blocks, settings stack,
// programmed-sets table, flow ring). It answers what reads, writes, describes and erases that
// memory ("@U", "@I", "@Y", "@y", "@w", "@x", "@/", "@n", "@o"), the ten-second buffers ("@q",
// "@p", scripted by their counters) and the channel stream ("@:", "@Z"); bank 0 is answered as
// the device does, two bytes a word, high byte first. A personality gives the layout, writes its
// sessions' headers and records, and registers its own letters on top.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::tern {

// Word addresses and sizes of bank 0.
struct MemoryLayout {
    unsigned words;  // the whole of bank 0, downloaded from 0
    unsigned identity, identitySize;
    unsigned infoStack, errorStack, hhErrorStack, inventory;  // words into the identity block
    unsigned patientInfo, patientInfoSize;
    unsigned compliance, complianceSize;
    unsigned configBlock, configBlockSize;
    unsigned settingsStack, settingsEntries, settingsEntrySize, settingsNewest;
    unsigned programmedSets, setSize, setCount;
    unsigned ring, ringSize;
    unsigned flow, flowSize;
    unsigned headerWords;  // a session header, between its two markers
    // Header words of the previous session's address (low word first) and of the current
    // session's record count; the words of one record of the current session.
    unsigned previousWord = 18, recordCountWord = 22, currentRecordWords = 12;
    // Words between the current session's header and its records (its running sums).
    unsigned currentSumsWords = 0;
    // The address of the memory's first unit (a Morvane device counts from 0x100000; nothing is
    // kept below it) and the fields of "@Y" after the size: four (Tern) or three (Morvane).
    unsigned base = 0;
    unsigned sramFields = 4;
};

// A personality's layout from its `Layout` of word addresses (kIdentity ... kHeaderWords); the
// optional ones (kSettingsNewest, kFlow and kFlowSize, kPreviousWord, kBlockCountWord,
// kBlockWords, kRunningSumsWords, kBase, kSramFields) keep the defaults above where it has none.
template <class L>
constexpr MemoryLayout LayoutOf(unsigned words, unsigned ringSize) {
    MemoryLayout l{};
    l.words = words;
    l.identity = L::kIdentity;
    l.identitySize = L::kIdentitySize;
    l.infoStack = L::kInfoStack;
    l.errorStack = L::kErrorStack;
    l.hhErrorStack = L::kHHErrorStack;
    l.inventory = L::kInventory;
    l.patientInfo = L::kPatientInfo;
    l.patientInfoSize = L::kPatientInfoSize;
    l.compliance = L::kCompliance;
    l.complianceSize = L::kComplianceSize;
    l.configBlock = L::kConfigBlock;
    l.configBlockSize = L::kConfigBlockSize;
    l.settingsStack = L::kSettingsStack;
    l.settingsEntries = L::kSettingsEntries;
    l.settingsEntrySize = L::kSettingsEntrySize;
    l.settingsNewest = 2;
    if constexpr (requires { L::kSettingsNewest; }) l.settingsNewest = L::kSettingsNewest;
    l.programmedSets = L::kProgrammedSets;
    l.setSize = L::kSetSize;
    l.setCount = L::kSetCount;
    l.ring = L::kRing;
    l.ringSize = ringSize;
    if constexpr (requires { L::kFlow; }) {
        l.flow = L::kFlow;
        l.flowSize = L::kFlowSize;
    }
    l.headerWords = L::kHeaderWords;
    if constexpr (requires { L::kPreviousWord; }) l.previousWord = L::kPreviousWord;
    if constexpr (requires { L::kBlockCountWord; }) l.recordCountWord = L::kBlockCountWord;
    if constexpr (requires { L::kBlockWords; }) l.currentRecordWords = L::kBlockWords;
    if constexpr (requires { L::kRunningSumsWords; }) l.currentSumsWords = L::kRunningSumsWords;
    if constexpr (requires { L::kBase; }) l.base = L::kBase;
    if constexpr (requires { L::kSramFields; }) l.sramFields = L::kSramFields;
    return l;
}
template <class L>
constexpr MemoryLayout LayoutOf() {
    return LayoutOf<L>(L::kWords, L::kRingSize);
}

// The first day of an identity block's stacks: entry e is dated `day + e` of the month at
// `hour + e`:`minute`.
struct StackDate {
    int day, month, year, hour, minute;
};

struct WordMemory {
    explicit WordMemory(const MemoryLayout& layout);
    virtual ~WordMemory() = default;
    WordMemory(const WordMemory&) = default;
    WordMemory& operator=(const WordMemory&) = default;

    MemoryLayout layout;
    std::vector<std::uint16_t> memory;
    // The session ring, where the next session will start (the session in progress has its
    // header there and its records behind it), and the newest complete one.
    unsigned ringStart;
    unsigned ringSize;
    unsigned writePosition;
    unsigned newestSession;
    int sessionCount = 0;
    // The ten-second buffer: busy answers before the next buffer, and the buffers sent.
    int realTimeBusy = 0;
    int realTimeBuffers = 0;
    // When set, "@p" serves the buffers of these counters one by one (ScriptedBuffer) and
    // answers busy once they are served, as the device does between two buffers.
    bool realTimeScripted = false;
    std::deque<int> realTimeCounters;
    // An unscripted device has a new buffer at most every this many ms (busy in between); 0:
    // one for every request.
    int realTimePeriodMs = 0;
    std::chrono::steady_clock::time_point lastRealTimeBuffer{};
    int streamFrames = 0;
    // The sample bytes of a stream frame, after its "@:".
    unsigned streamSampleBytes = 22;
    // How far the stream's frame counter (its first byte) moves from one frame to the next.
    int streamStep = 3;
    // The patient information area's place and size in words, as "@w" reports them.
    unsigned patientInfoAddress;
    unsigned patientInfoSize;
    // The programmed-sets table as "@/" describes it: a slot's size in words and the slots.
    unsigned setSize;
    unsigned setCount;

    // Appends a session to the ring: its start marker 0xFEA1, the header (whose last word becomes
    // the device's checksum: the low byte of the sum of the other header words and of every record
    // byte), the marker 0x0392 and the records two bytes a word; a session that passes the ring's
    // end goes on at its start. False, nothing written, when it does not fit in the ring. The
    // header's previous-session words are set here.
    bool WriteSession(std::vector<std::uint16_t> header, const std::vector<std::uint8_t>& records);
    // The session in progress: its header at the write position with `records` records behind it,
    // wrapping in the ring; record r's words are r * 16 + word.
    virtual void SetCurrentSession(unsigned records);
    // Bank 0 made `words` long from its base (a multiple of 1024: "@Y" gives it in kilowords).
    void Resize(unsigned words) { memory.resize(layout.base + words, 0); }
    // An empty ring whose next session starts `offset` words into it.
    void EmptyRing(unsigned offset);
    // The ring word at `address`, wrapped.
    std::uint16_t& RingWord(unsigned address);
    // The words of the session in progress that "@w" reports: 0 once the ring has no room for it.
    virtual unsigned CurrentSessionSize() const;
    // Where "@w" says the record of the session in progress lies.
    virtual unsigned CurrentSessionAddress() const { return writePosition; }

    // A device as it leaves the factory, the parts every personality fills alike:
    // the identity block's three stacks (three information entries numbered from 1, two errors
    // from 20, one hand-held error from 40), in BCD dates;
    void WriteIdentityStacks(const StackDate& first);
    // the compliance counters and the configuration block: the patient reference's eight
    // characters, the first use (day, month, year, hour, minute; BCD) and the block's last two
    // words;
    void WriteCounters(unsigned hours, unsigned minutes, unsigned sessions, const char* reference,
                       const StackDate& firstUse, unsigned word13, unsigned word14);
    // the settings stack as a device keeps it: `record` (its first words; the rest of an entry 0)
    // at the newest entry, the others empty (all 0);
    void StartSettingsStack(const std::vector<std::uint16_t>& record);
    // and a change of settings: the entry after the newest, wrapping, becomes the newest and holds
    // `record`;
    void PushSettingsRecord(const std::vector<std::uint16_t>& record);
    // the entry `back` changes before the newest, its first `words` words.
    std::vector<std::uint16_t> SettingsRecord(unsigned back, unsigned words) const;
    // the patient information area counting its words' low bytes, and the flow buffer
    // `first + i % period`.
    void FillPatientArea();
    void FillFlow(unsigned first, unsigned period);
    // The patient information area's last and first names (30 and 20 characters, two words a
    // character: high byte, low byte) and two empty physician fields.
    void SetPatientNames(const std::u16string& last, const std::u16string& first);

    // What the personality keeps outside the memory: told when the session count changed, asked
    // to erase its own parts of an "@o" code (defaults, user settings), and the byte that seeds
    // an unscripted ten-second buffer.
    virtual void SessionCountChanged() {}
    virtual void EraseOwn(unsigned /*code*/) {}
    virtual std::uint8_t RealTimeSeed() const { return 0; }
};

// The 1502 bytes of a scripted ten-second buffer: the counter, most significant byte first, then
// 250 frames of six bytes that follow from it and the frame's place, every status bit in turn.
std::vector<std::uint8_t> ScriptedBuffer(int counter);

// Registers the memory's letters on the simulator; a read of another bank goes to the handler
// that "@U" had before.
void InstallWordMemory(DeviceSimulator& sim, const std::shared_ptr<WordMemory>& memory);

// Pairs of hexadecimal digits, exactly `count` of them, ending the text.
bool HexBytes(const std::string& text, std::size_t from, std::size_t count, std::vector<std::uint8_t>& out);
std::uint8_t Bcd(int value);
// Bytes as an answer's characters.
inline std::string Raw(const std::uint8_t* bytes, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}
template <std::size_t N>
std::string Raw(const std::array<std::uint8_t, N>& bytes) {
    return Raw(bytes.data(), N);
}
// printf into a short answer.
std::string Format(const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0, unsigned d = 0, unsigned e = 0);

}  // namespace devsim::tern
