// What every memory-keeping personality holds, read through its own answers as a download reads
// them: the settings stack's newest record is the configuration "@!" answers, every record written
// is one the model's settings form accepts, and every stored session's event counters are those
// its minute records mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/devsim/modules/Personality.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;

// Answers one command the way the device would, on a copy of the state, so nothing a handler
// changes in that copy is stored here. The letter must have a handler, as the result is called
// unchecked.
std::string Ask(DeviceSimulator& sim, char letter, const std::string& parameters = {}) {
    DeviceState state = sim.Snapshot();
    return sim.HandlerFor(letter)(sim, state, Command{letter, parameters}).text;
}

// Positions count from the '@' of the answer, so the first digit after the letter is at 2. Text
// that does not start with a hexadecimal digit makes stoul throw.
unsigned Hex(const std::string& text, std::size_t from, std::size_t digits) {
    return static_cast<unsigned>(std::stoul(text.substr(from, digits), nullptr, 16));
}

// Bank 0 from `address`, `count` units.
std::vector<unsigned> Read(DeviceSimulator& sim, unsigned address, unsigned count) {
    // One bank digit, six address digits and four count digits: address 0x201 and count 2 give
    // "00002010002".
    char parameters[16];
    std::snprintf(parameters, sizeof parameters, "0%06X%04X", address, count);
    const std::string answer = Ask(sim, 'U', parameters);
    std::vector<unsigned> words;
    // Words start after "@U", high byte first. An error answer such as "@02" is too short for a
    // pair and yields no words. The casts to an unsigned byte keep values from 0x80 up from being
    // sign-extended.
    for (std::size_t i = 2; i + 1 < answer.size(); i += 2)
        words.push_back(static_cast<unsigned>(static_cast<std::uint8_t>(answer[i])) << 8 |
                        static_cast<std::uint8_t>(answer[i + 1]));
    return words;
}

using Record = std::vector<int>;

// Events counted by the header or marked by the minutes: obstructive and central apnoeas and
// hypopnoeas together, snoring, runs.
struct Events {
    // The minute functions and the header sums fill these by position, so the order must stay.
    int obstructive = 0, central = 0, snoring = 0, runs = 0;
    bool operator==(const Events&) const = default;
};

// What both tests need to know of one model. The rows of kFamilies fill it by position. The header
// positions count from the first value after the opening marker, which is not itself counted.
struct Family {
    const char* personality;
    int model;  // the model byte given, -1 none
    // "@!" byte (after the letters) of each settings-stack word; -1: the flags' mode bits.
    std::vector<int> fromConfiguration;
    // Why a record is one the model's form does not accept; empty when it is.
    std::function<std::string(const Record&)> refused;
    // A session in the ring: units a value (2: one byte a unit, high byte first), header values,
    // where the previous address, the record count and the counters are, bytes a minute.
    unsigned unitsPerValue, headerValues, previousAt, countAt;
    int counters[6];  // obstructive apnoeas, central apnoeas, obstructive and central hypopnoeas, snoring, runs
    unsigned minuteBytes;
    std::function<Events(const std::uint8_t*)> minute;
};

// Returns the first rule broken, or an empty string. Pressures are in tenths, so 40 to 200 is 4 to
// 20 cmH2O. The comfort pressure is capped by cons in mode 0 and by the maximum in the other
// modes.
std::string AutoCpapRefused(const Record& r, bool cpapOnly) {
    const int cons = r[0], patient = r[1], comfort = r[2], ramp = r[3], maxRamp = r[4], max = r[6], min = r[7],
              mode = r[8], command = r[10];
    for (int p : {cons, patient, min, max})
        if (p < 40 || p > 200) return "a pressure outside 4-20 cmH2O";
    if (min > max) return "minimum above maximum";
    if (ramp > maxRamp || maxRamp > 45) return "ramp";
    if (comfort < 40 || comfort > (mode == 0 ? cons : max)) return "comfort pressure";
    if (command < min || command > max) return "apnoea command";
    if (cpapOnly && (mode != 0 || r[9] != 0)) return "an auto mode on a CPAP-only model";
    return {};
}

// Serves both bilevel record lengths, since it reads no word past 12. The range checks come first
// because the rise time rule divides by values they have bounded and uses the rise as an index.
std::string BilevelRefused(const Record& r) {
    const int cons = r[0], patient = r[1], comfort = r[2], ramp = r[3], maxRamp = r[4], flags = r[5], ipap = r[6],
              epap = r[7], backup = r[8], ie = r[9], rise = r[12];
    // This flag moves the comfort pressure's limits from 40 up to patient to 30 up to EPAP.
    const bool bilevel = (flags & 0x08) != 0;
    if (cons < 40 || cons > 200 || patient < 40 || patient > 200) return "CPAP pressure";
    if (epap < 30 || epap > 200 || ipap < epap || ipap > 250) return "IPAP and EPAP";
    if (comfort < (bilevel ? 30 : 40) || comfort > (bilevel ? epap : patient)) return "comfort pressure";
    if (ramp > maxRamp || maxRamp > 45) return "ramp";
    // Codes run in steps of 5 and stand for (code - 100) / 10, so 105 is 0.5 and 140 is 4.
    if (ie < 105 || ie > 140 || ie % 5 != 0) return "I:E code";
    for (int sensitivity : {r[10], r[11]})
        if (sensitivity < 1 || sensitivity > 10) return "sensitivity";
    if (rise < 1 || rise > 5) return "rise time";
    if (backup != 0 && (backup < 40 || backup > 250)) return "backup frequency";
    if (backup != 0) {
        // Backup 250 with I:E code 140 gives 600 / (250 * 5) = 0.48. A pressure difference of 100
        // at rise 5 needs 100 * 0.6 / 100 = 0.6, so that record is refused.
        const float ti = 600.0f / (static_cast<float>(backup) * ((static_cast<float>(ie) - 100) / 10 + 1));
        // Entry 0 only fills the place before rise 1; a rise of 0 has already been refused.
        const float factor[] = {0.6f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
        if (ti < static_cast<float>(ipap - epap) * factor[rise] / 100) return "rise time too long for the backup rate";
    }
    return {};
}

// A set top bit in byte 4 makes the whole minute count nothing. Otherwise byte 2 holds two counts:
// 0x21 is one obstructive and two central events.
Events AutoCpapMinute(const std::uint8_t* b) {
    if (b[4] & 0x80) return {};
    return {b[2] & 0x0F, b[2] >> 4, b[4] & 0x7F, b[3] & 0x7F};
}

// Snoring and runs are returned as 0, so a session passes only if its header counts none of
// either.
Events BilevelBlock(const std::uint8_t* b) {
    if (b[5] & 0x80) return {};
    return {b[3] & 0x0F, b[3] >> 4, 0, 0};
}

// A Morvane bilevel minute, one value a unit: events in value 3, runs in 4, snores in 5.
Events MorvaneBilevelMinute(const std::uint8_t* b) {
    // Snoring comes from value 5 and runs from value 4, the reverse of their order in the minute.
    return {b[3] & 0x0F, b[3] >> 4, b[5] & 0x7F, b[4] & 0x7F};
}

// The position is the record's word, the value the configuration byte it must equal: word 6, the
// maximum, is byte 3 and word 7, the minimum, is byte 2. The length also sets how many words are
// read from an entry.
const std::vector<int> kAutoCpapRecord{0, 1, 4, 5, 6, 8, 3, 2, -1, 11, 7, 9};
const std::vector<int> kBilevelRecord{0, 1, 4, 10, 11, 12, 2, 3, 5, 6, 7, 8, 9, 13};
// Without Petrel's calibration byte.
const std::vector<int> kMorvaneBilevelRecord{0, 1, 4, 10, 11, 12, 2, 3, 5, 6, 7, 8, 9};

// A personality has one row for each model, as the form's rules can differ between them: '(' and
// '#' are held to CPAP only, ')' and '$' are not.
const Family kFamilies[] = {
    {"gannet",
     '(',
     kAutoCpapRecord,
     [](const Record& r) { return AutoCpapRefused(r, true); },
     1,
     38,
     18,
     22,
     {11, 12, 13, 14, 15, 16},
     6,
     AutoCpapMinute},
    {"gannet",
     ')',
     kAutoCpapRecord,
     [](const Record& r) { return AutoCpapRefused(r, false); },
     1,
     38,
     18,
     22,
     {11, 12, 13, 14, 15, 16},
     6,
     AutoCpapMinute},
    {"osprey",
     '#',
     kAutoCpapRecord,
     [](const Record& r) { return AutoCpapRefused(r, true); },
     2,
     36,
     18,
     22,
     {11, 12, 13, 14, 15, 16},
     6,
     AutoCpapMinute},
    {"osprey",
     '$',
     kAutoCpapRecord,
     [](const Record& r) { return AutoCpapRefused(r, false); },
     2,
     36,
     18,
     22,
     {11, 12, 13, 14, 15, 16},
     6,
     AutoCpapMinute},
    {"petrel", '*', kBilevelRecord, BilevelRefused, 1, 42, 20, 25, {14, 15, 16, 17, 18, 19}, 8, BilevelBlock},
    {"petrel", '+', kBilevelRecord, BilevelRefused, 1, 42, 20, 25, {14, 15, 16, 17, 18, 19}, 8, BilevelBlock},
    {"bilevel",
     '%',
     kMorvaneBilevelRecord,
     BilevelRefused,
     2,
     42,
     20,
     25,
     {14, 15, 16, 17, 18, 19},
     7,
     MorvaneBilevelMinute},
    {"bilevel",
     '&',
     kMorvaneBilevelRecord,
     BilevelRefused,
     2,
     42,
     20,
     25,
     {14, 15, 16, 17, 18, 19},
     7,
     MorvaneBilevelMinute},
};

// A simulator with one family's model installed, and the bounds of its session ring as the device
// itself reports them.
class SimulatorChecks : public ::testing::TestWithParam<Family> {
protected:
    // The model byte must be set before the install, and 'Y' asked after it, when the
    // personality's handlers are in place.
    SimulatorChecks() {
        const Family& f = GetParam();
        sim.Update([&](DeviceState& s) { s.deviceType = static_cast<std::uint8_t>(f.model); });
        devsim::FindPersonality(f.personality)(sim);
        const std::string y = Ask(sim, 'Y');
        // In "@Y004000800000040..." the six digits at 5 give a start of 0x800 and the six at 11 a
        // size of 0x40.
        ringStart = Hex(y, 5, 6);
        ringSize = Hex(y, 11, 6);
    }
    // Folds an address past the end back into the ring: with start 0x800 and size 0x40, 0x845
    // becomes 0x805. The address must not be below the start, or the unsigned difference wraps.
    unsigned RingUnit(unsigned address) const { return ringStart + (address - ringStart) % ringSize; }
    // The unit values of the ring from `address`, wrapping.
    std::vector<unsigned> Ring(unsigned address, unsigned count) {
        std::vector<unsigned> units;
        while (units.size() < count) {
            const unsigned at = RingUnit(address + static_cast<unsigned>(units.size()));
            // A single read stops at the ring's end. Eight units from 0x83E in a ring ending at
            // 0x840 are read as two, then six from 0x800.
            const unsigned run = std::min(count - static_cast<unsigned>(units.size()), ringStart + ringSize - at);
            for (unsigned u : Read(sim, at, run)) units.push_back(u);
        }
        return units;
    }
    DeviceSimulator sim;
    unsigned ringStart = 0, ringSize = 0;
};

TEST_P(SimulatorChecks, TheNewestSettingsRecordIsTheConfigurationAndEveryRecordIsOneTheFormAccepts) {
    const Family& f = GetParam();
    const std::string x = Ask(sim, 'x');
    // "@x000400040601" reads as a stack at 0x400 with 4 entries of 6 words, the newest being entry
    // 1.
    const unsigned stack = Hex(x, 2, 6), entries = Hex(x, 8, 2), size = Hex(x, 10, 2), newest = Hex(x, 12, 2);
    ASSERT_LT(newest, entries);
    // The "@!" is cut off so that the family's byte positions start at 0.
    const std::string configuration = Ask(sim, '!').substr(2);
    for (unsigned back = 0; back < entries; ++back) {
        // Goes from the newest entry to the oldest: newest 1 of 4 gives 1, 0, 3, 2. Adding entries
        // first keeps the unsigned difference from going below zero.
        const unsigned entry = (newest + entries - back) % entries;
        Record r;
        for (unsigned w : Read(sim, stack + entry * size, static_cast<unsigned>(f.fromConfiguration.size())))
            r.push_back(static_cast<int>(w & 0xFF));
        // An entry the device has not written yet is empty.
        if (back != 0 && std::all_of(r.begin(), r.end(), [](int v) { return v == 0; })) continue;
        EXPECT_EQ(f.refused(r), "") << f.personality << " " << f.model << " entry " << entry;
        // Older records may differ from the present configuration, so they only have to pass the
        // form.
        if (back != 0) continue;
        for (std::size_t k = 0; k < f.fromConfiguration.size(); ++k) {
            const int at = f.fromConfiguration[k];
            // The mask drops bits 0x40, 0x02 and 0x01 of the flags, which the record's mode word
            // does not carry.
            const int shown = at < 0 ? static_cast<std::uint8_t>(configuration[10]) & 0xBC
                                     : static_cast<std::uint8_t>(configuration[static_cast<std::size_t>(at)]);
            EXPECT_EQ(r[k], shown) << f.personality << " " << f.model << " word " << k;
        }
    }
}

// Follows the chain of previous addresses from the newest session that 'y' names, and adds up the
// minutes of each session to compare with its header.
TEST_P(SimulatorChecks, EverySessionCountsTheEventsItsMinutesMark) {
    const Family& f = GetParam();
    const std::string y = Ask(sim, 'y');
    unsigned address = Hex(y, 6, 6);
    std::set<unsigned> seen;
    int sessions = 0;
    // An address met a second time ends the walk, so a chain that loops cannot run for ever.
    while (seen.insert(address).second) {
        const unsigned u = f.unitsPerValue;
        // The two extra values are the markers before and after the header.
        const std::vector<unsigned> head = Ring(address, u * (f.headerValues + 2));
        ASSERT_EQ(u == 1 ? head[0] : head[0] << 8 | head[1], 0xFEA1u) << f.personality << " session at " << address;
        std::vector<int> header;
        for (unsigned i = 0; i < f.headerValues; ++i)
            header.push_back(static_cast<int>(u == 1 ? head[1 + i] : (head[u * (1 + i)] << 8 | head[u * (1 + i) + 1])));
        const unsigned minutes = static_cast<unsigned>(header[f.countAt]);
        // With one unit a value a unit holds two bytes, with two units it holds one, hence the
        // division by 3 - u: ten minutes of 6 bytes are 30 or 60 units.
        const std::vector<unsigned> body = Ring(address + u * (f.headerValues + 2), minutes * f.minuteBytes / (3 - u));
        std::vector<std::uint8_t> bytes;
        for (unsigned w : body) {
            if (u == 1) bytes.push_back(static_cast<std::uint8_t>(w >> 8));
            bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        }
        Events marked;
        for (unsigned m = 0; m < minutes; ++m) {
            const Events e = f.minute(&bytes[m * f.minuteBytes]);
            marked.obstructive += e.obstructive;
            marked.central += e.central;
            marked.snoring += e.snoring;
            marked.runs += e.runs;
        }
        const int* c = f.counters;
        // Apnoeas and hypopnoeas are added together because the minutes do not tell them apart.
        const Events counted{header[c[0]] + header[c[2]], header[c[1]] + header[c[3]], header[c[4]], header[c[5]]};
        EXPECT_EQ(counted, marked) << f.personality << " " << f.model << " session at " << address;
        ++sessions;
        // The address is stored low 16 bits first; 0 marks the oldest session.
        const unsigned previous =
            static_cast<unsigned>(header[f.previousAt]) | static_cast<unsigned>(header[f.previousAt + 1]) << 16;
        if (previous == 0) break;
        address = previous;
    }
    // Guards against a pass on a ring that holds hardly anything to compare.
    EXPECT_GT(sessions, 2) << f.personality;
}

INSTANTIATE_TEST_SUITE_P(EveryPersonality, SimulatorChecks, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             // The model number keeps the names of a personality's two rows apart,
                             // as in gannet_40 and gannet_41; test names must be unique.
                             return std::string(info.param.personality) + "_" + std::to_string(info.param.model);
                         });

}  // namespace
