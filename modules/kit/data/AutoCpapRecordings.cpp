/*
 * Supplies the channel tables that AcqRecording works from and turns device bits into stored
 * values. RealTimeFileBytes returns its bytes in the order of the RealTimeRecordLayout channels,
 * and files are matched by index, so the two must change together. The bit functions depend on
 * nothing but their argument.
 */
#include "modules/kit/data/AutoCpapRecordings.h"

namespace modkit::autocpap {

AcqLayout RealTimeRecordLayout() {
    AcqLayout layout;
    // The order fixes both the [ChanN] numbers and the byte each file gets from RealTimeFileBytes.
    layout.channels = {
        {u"Detection", u"FL", u"Detection signal", u"12", u"-", u"-1", u"1"},
        {u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Leak", u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255"},
        {u"Indicators", u"IND", u"Indicators", u"10", u"-", u"-3", u"3"},
        {u"Commands", u"CMD", u"Commands", u"10", u"-", u"-3", u"3"},
        {u"Cycle detection", u"CYC", u"Cycle detection", u"10", u"-", u"-1", u"1"},
        {u"Respi phase", u"RES", u"Respi phase", u"10", u"-", u"-1", u"1"},
        {u"Det. flow", u"FLO", u"Det. flow", u"10", u"-", u"-1", u"1"},
        {u"Ind. RUN", u"RUN", u"Ind. RUN", u"10", u"-", u"-1", u"1"},
        {u"Cmd. flow", u"CMF", u"Cmd. flow", u"10", u"-", u"0", u"3"},
        {u"Channel6", u"CH6", u"Channel6", u"10", u"-", u"0", u"255"},
    };
    layout.extensionRoom = 7;
    layout.eventSections = true;
    layout.unitSeconds = 10;
    return layout;
}

std::array<BYTE, kRealTimeFiles> RealTimeFileBytes(const BYTE (&frame)[6]) {
    const BYTE e = frame[3];
    const BYTE c = frame[4];
    // The last rule that applies wins.
    BYTE indicators = 127;
    // With 0x10 and 0x04 both set, 170 is replaced by 213; 0x08 overrides both with 255.
    if (e & 0x10) indicators = 170;
    if (e & 0x04) indicators = 213;
    if (e & 0x08) indicators = 255;
    BYTE commands = 127;
    if (c & 0x10) commands = 170;
    if (c & 0x04) commands = 213;
    if (c & 0x08) commands = 255;
    // Tested last, so these two bits outrank the three above: 0x48 gives 0, not 255.
    if (c & 0x20) commands = 41;
    if (c & 0x40) commands = 0;
    const int flow = c & 3;
    // The two low bits of `e` are spread over the whole byte as 0, 85, 170 or 255. The low bits of
    // `c` give 84 for 1 and 170 for 2, while 0 and 3 both give 127.
    return {
        frame[0],
        frame[1],
        frame[2],
        indicators,
        commands,
        static_cast<BYTE>((e & 0x40) ? 133 : 5),
        static_cast<BYTE>((e & 0x20) ? 192 : 64),
        static_cast<BYTE>((e & 3) * 85),
        static_cast<BYTE>((e & 0x80) ? 133 : 5),
        static_cast<BYTE>(flow == 1   ? 84
                          : flow == 2 ? 170
                                      : 127),
        frame[5],
    };
}

AcqLayout SamplingRecordLayout() {
    AcqLayout layout;
    layout.channels = {
        {u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Consigne", u"PC", u"Consigne", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Flow", u"FLW", u"Flow", u"12", u"1/100°l/s", u"0", u"65535", u"25", u"16", 2},
        {u"Leak", u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255"},
        {u"Speed", u"SPD", u"Speed", u"13", u"-", u"0", u"255"},
        {u"Events", u"DET", u"Events", u"10", u"-", u"0", u"255"},
        {u"Commands", u"CMD", u"Commands", u"10", u"-", u"-3", u"3"},
    };
    // Fills the table up to twenty channels. The name has two digits and the extension is
    // unpadded: channel 7 is "C07" in "CH7", channel 19 is "C19" in "CH19".
    for (int channel = 7; channel < kSamplingFiles; ++channel) {
        AcqChannel c{nullptr, nullptr, u"NO", u"13", u"-", u"-1", u"1", u"1", u"8"};
        c.fixedName.Format(u"C%02d", channel);
        c.fixedExtension.Format(u"CH%d", channel);
        layout.channels.push_back(c);
    }
    layout.extensionRoom = 19;
    layout.eventSections = false;
    // WriteRecordDuration multiplies the units by this, so each WriteUnit call must carry one
    // second of samples.
    layout.unitSeconds = 1;
    return layout;
}

// Bits 0x10 and 0x04 change places, 0x08, 0x20 and 0x80 stay, and the rest are dropped: 0x31
// becomes 0x24.
int RemapModeBits(int frameBits) {
    int bits = 0;
    if (frameBits & 0x10) bits |= 0x04;
    if (frameBits & 0x08) bits |= 0x08;
    if (frameBits & 0x04) bits |= 0x10;
    if (frameBits & 0x20) bits |= 0x20;
    if (frameBits & 0x80) bits |= 0x80;
    return bits;
}

}  // namespace modkit::autocpap
