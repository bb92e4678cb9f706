/*
 * Describes the channel files of two kinds of recording and how incoming data maps onto them. Each
 * layout function lists the channels in file order, and a companion gives the data for the same
 * order: RealTimeFileBytes computes a frame's bytes, SamplingFileRows names the row to take. A
 * layout and its companion are matched by position alone, so they have to change together.
 */
#include "modules/kit/data/BilevelRecordings.h"

namespace modkit::bilevel {

AcqLayout RealTimeRecordLayout() {
    AcqLayout layout;
    layout.settingsSection = u"Acq Channel";
    // RealTimeFileBytes returns its bytes in this order, so a row moved here must move there too.
    layout.channels = {
        {u"Debit", u"FL", u"Detection signal", u"12", u"-", u"-1", u"1"},
        {u"Debit cor", u"FLC", u"Detection signal", u"12", u"-", u"-1", u"1"},
        {u"Pression", u"PR", u"Pression", u"11", u"1/10°cmH2O", u"0", u"512"},
        {u"Fuite", u"LK", u"Fuite", u"12", u"1/100°l/s", u"0", u"255"},
        {u"P consigne", u"SET", u"P consigne", u"11", u"1/10°cmH2O", u"0", u"512"},
        {u"Type CYC", u"SPT", u"Type CYC", u"10", u"-", u"0", u"255"},
        {u"Ind. RUN", u"RUN", u"Ind. RUN", u"10", u"-", u"0", u"255"},
        {u"Cycle detect", u"CYC", u"Cycle detect", u"10", u"-", u"-1", u"1"},
        {u"Respi phase", u"RES", u"Respi phase", u"10", u"-", u"-1", u"1"},
        {u"Indicators", u"IND", u"Indicators", u"10", u"-", u"-1", u"1"},
        {u"Det flow", u"FLO", u"Det flow", u"10", u"-", u"-1", u"1"},
    };
    // Read into 8 characters, cut to 3.
    layout.extensionRoom = 7;
    layout.extensionCut = 3;
    layout.eventSections = true;
    layout.unitSeconds = 10;
    return layout;
}

// Six bytes spread over eleven files: four are copied whole, ch[4] is split into its low seven
// bits and its top bit, and ch[3] packs the flags behind the last five files.
std::array<BYTE, kRealTimeFiles> RealTimeFileBytes(const BYTE (&ch)[6]) {
    const BYTE events = ch[3];
    const auto bit = [events](int n) { return (events >> n) & 1; };
    // Later tests override earlier ones, so bit 3 wins over bit 2 and bit 2 over bit 4: with bits
    // 4 and 2 both set the result is 213.
    BYTE indicators = 127;
    if (bit(4)) indicators = 170;
    if (bit(2)) indicators = 213;
    if (bit(3)) indicators = 255;
    // For events 0x83, RUN is 128 + 5 = 133, CYC is 5, RES is 64, IND is 127 and FLO is 3 * 85 =
    // 255.
    return {
        ch[5],                                       // FL
        ch[0],                                       // FLC
        ch[1],                                       // PR
        ch[2],                                       // LK
        static_cast<BYTE>(ch[4] & 0x7F),             // SET
        static_cast<BYTE>(ch[4] & 0x80),             // SPT
        static_cast<BYTE>((events & 0x80) + 5),      // RUN: 5 or 133
        static_cast<BYTE>(2 * (events & 0x40) + 5),  // CYC: 5 or 133
        static_cast<BYTE>(bit(5) ? 192 : 64),        // RES
        indicators,                                  // IND
        static_cast<BYTE>((events & 3) * 85),        // FLO: 0, 85, 170 or 255
    };
}

AcqLayout SamplingRecordLayout() {
    AcqLayout layout;
    layout.settingsSection = u"Aq";
    // FLW is the 16-bit file, which SamplingFileRows marks as wide; the two must agree.
    layout.channels = {
        {u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH2O", u"0", u"255"},
        {u"Consigne", u"PC", u"Consigne", u"11", u"1/10°cmH2O", u"0", u"255"},
        {u"Flow", u"FLW", u"Flow", u"12", u"1/100°l/s", u"0", u"65535", u"25", u"16", 2},
        {u"Leak", u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255"},
        {u"Speed", u"SPD", u"Speed", u"13", u"-", u"0", u"255"},
        {u"Events", u"DET", u"Events", u"10", u"-", u"0", u"255"},
        {u"Commands", u"CMD", u"Commands", u"10", u"-", u"-3", u"3"},
    };
    // Seven channels are listed above, so numbering resumes at 7 and fills up to kSamplingFiles.
    // Their names are formatted at run time, hence the null literals and the texts held in the
    // channel itself: channel 7 becomes C07 with extension CH7.
    for (int channel = 7; channel < kSamplingFiles; ++channel) {
        AcqChannel c{nullptr, nullptr, u"NO", u"13", u"-", u"-1", u"1", u"1", u"8"};
        c.fixedName.Format(u"C%02d", channel);
        c.fixedExtension.Format(u"CH%d", channel);
        layout.channels.push_back(c);
    }
    // Read into 20 characters, cut to 3.
    layout.extensionRoom = 19;
    layout.extensionCut = 3;
    layout.eventSections = false;
    layout.unitSeconds = 1;
    return layout;
}

const std::array<SampledFile, kSamplingFiles>& SamplingFileRows() {
    // The files the descriptor names take their rows (pressure, set pressure, flow as 16 bits,
    // leak, speed, events); the others keep the row of their number.
    static const std::array<SampledFile, kSamplingFiles> rows = [] {
        std::array<SampledFile, kSamplingFiles> r{};
        // Every file first gets the row of its own number; the assignments below then override
        // some of these, so they must come after the loop.
        for (int k = 0; k < kSamplingFiles; ++k) r[static_cast<std::size_t>(k)] = {k, false};
        r[0] = {0, false};  // PR
        r[1] = {1, false};  // PC
        r[2] = {4, true};   // FLW
        r[3] = {5, false};  // LK
        r[4] = {6, false};  // SPD
        r[5] = {7, false};  // DET
        return r;
    }();
    return rows;
}

}  // namespace modkit::bilevel
