#pragma once
// Session records of the auto-CPAP device, written out byte by byte. A header is 76 bytes; a
// single-byte field sits in the odd byte of its 16-bit word (the even byte is 0), words are high
// byte first, the previous-session pointer is stored low half first. The device's checksum
// (byte 75) is the low byte of the sum of the 37 header words 0-73 and, in record version 0, of
// every minute-record byte.

#include <vector>

#include "platform/core/WinTypes.h"

namespace gannet_test {

using Bytes = std::vector<BYTE>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A night of 14 March 2021 from 22:45, three minute records.
inline const Bytes kHeaderV0 = {
    0x00, 0x14,  // 0-1     day 14 (BCD)
    0x00, 0x03,  // 2-3     month 3
    0x00, 0x21,  // 4-5     year 21
    0x00, 0x22,  // 6-7     hour 22
    0x00, 0x45,  // 8-9     minute 45
    0x00, 0x07,  // 10-11   global duration, hours: 7
    0x00, 0x1E,  // 12-13   global duration, minutes: 30
    0x00, 0x07,  // 14-15   usage, hours: 7
    0x00, 0x1E,  // 16-17   usage, minutes: 30 (7.5 hours of use)
    0x00, 0x5F,  // 18-19   mean pressure 95 (9.5 cmH2O)
    0x00, 0x14,  // 20-21   mean leak 20
    0x00, 0x0F,  // 22-23   obstructive apnoeas 15
    0x00, 0x03,  // 24-25   central apnoeas 3
    0x00, 0x06,  // 26-27   obstructive hypopnoeas 6
    0x00, 0x01,  // 28-29   central hypopnoeas 1
    0x00, 0x1E,  // 30-31   snoring events 30
    0x00, 0x09,  // 32-33   flow-limitation runs 9
    0x00, 0x02,  // 34-35   settings changes 2
    0x23, 0x40,  // 36-37   previous session, low half 0x2340
    0x00, 0x01,  // 38-39   previous session, high half 0x0001
    0x00, 0x0C,  // 40-41   minutes in information state 01: 12
    0x00, 0x0F,  // 42-43   minutes in ramp 15
    0x00, 0x03,  // 44-45   minute records 3
    0x01, 0x2C,  // 46-47   seconds in apnoea 300
    0x00, 0xC8,  // 48-49   seconds in hypopnoea 200
    0x00, 0x50,  // 50-51   prescribed pressure 80
    0x00, 0x50,  // 52-53   patient pressure 80
    0x00, 0x3C,  // 54-55   comfort pressure 60
    0x00, 0x0F,  // 56-57   ramp time 15
    0x00, 0x2D,  // 58-59   maximum ramp time 45
    0x00, 0x09,  // 60-61   enable/disable flags: pressure alter, slow decrease
    0x00, 0xC8,  // 62-63   maximum pressure 200
    0x00, 0x28,  // 64-65   minimum pressure 40
    0x00, 0x30,  // 66-67   mode, device order 0x10 | 0x20 (host 0x04 | 0x20)
    0x00, 0x3C,  // 68-69   mode memory 0x3C, as stored
    0x00, 0x64,  // 70-71   maximum pressure of the command on apnoea 100
    0x00, 0x13,  // 72-73   calibration: tank, 15 mm tube, CC+ possible
    0x00, 0x2A,  // 74-75   checksum: words 0x29E5 + records 0x0445 = 0x2E2A
};

// The three minute records of kHeaderV0: pressure, leak, apnoeas (low nibble obstructive, high
// central), runs (bit 7 settings changed), snoring (bit 7 in ramp), upper-airway status.
inline const Bytes kRecords3 = {
    0x50, 0x10, 0x21, 0x00, 0x02, 0x07,  // 8.0 cmH2O (level 5), leak 16, 1 obstructive + 2 central, 2 snoring
    0x64, 0x80, 0x00, 0x81, 0x83, 0x00,  // 10.0 cmH2O (level 7), leak 128 over its limit 125, 1 run and a
                                         // settings change, 3 snoring in ramp
    0xC9, 0x05, 0x03, 0x02, 0x01, 0xFF,  // 20.1 cmH2O (level 17), leak 5, 3 obstructive, 2 runs, 1 snoring
};

inline const Bytes kSessionV0 = Join({kHeaderV0, kRecords3});

// Version 1: four bytes the parser skips, then the records at byte 80.
inline const Bytes kSessionV1 = Join({kHeaderV0, {0xEE, 0xEE, 0xEE, 0xEE}, kRecords3});

// Version 2: the extended header at 76, four skipped bytes, the records at byte 100.
inline const Bytes kExtendedHeader = {
    0x00, 0x64,  // 76-77   cycles not valid 100
    0x00, 0xC8,  // 78-79   normal cycles 200
    0x00, 0x1E,  // 80-81   intermediate cycles 30
    0x00, 0x28,  // 82-83   flow-limited cycles 40
    0x30, 0x39,  // 84-85   sum of all pressures, low half 0x3039
    0x00, 0x00,  // 86-87   high half 0: 12345
    0x00, 0x82,  // 88-89   pressure samples 130 (mean 94.96, truncated to 94)
    0x00, 0x0A,  // 90-91   leak samples 10
    0x00, 0x69,  // 92-93   leak sum, low half 105 (mean 10.5, rounded to 11)
    0x00, 0x00,  // 94-95   high half 0
};
inline const Bytes kSessionV2 = Join({kHeaderV0, kExtendedHeader, {0xEE, 0xEE, 0xEE, 0xEE}, kRecords3});

// kSessionV0 with a checksum byte that does not match.
inline Bytes BadChecksumSession() {
    Bytes b = kSessionV0;
    b[75] = 0x2B;
    return b;
}

// kSessionV0 dated 31 February 2009 10:30, with the checksum that then matches.
inline Bytes InvalidDateSession() {
    Bytes b = kSessionV0;
    b[1] = 0x31;   // day 31
    b[3] = 0x02;   // month 2
    b[5] = 0x09;   // year 9
    b[7] = 0x10;   // hour 10
    b[9] = 0x30;   // minute 30
    b[75] = 0x07;  // words 0x29C2 + records 0x0445 = 0x2E07
    return b;
}

// 2 January 2022 23:10, 90 minutes: 60 at 8.0 cmH2O and leak 20 with one obstructive event
// each, then 30 at 10.1 cmH2O and leak 7.
inline const Bytes kHeader90 = {
    0x00, 0x02,  // 0-1     day 2
    0x00, 0x01,  // 2-3     month 1
    0x00, 0x22,  // 4-5     year 22
    0x00, 0x23,  // 6-7     hour 23
    0x00, 0x10,  // 8-9     minute 10
    0x00, 0x01,  // 10-11   global duration 1 h
    0x00, 0x1E,  // 12-13   30 min
    0x00, 0x01,  // 14-15   usage 1 h
    0x00, 0x1E,  // 16-17   30 min
    0x00, 0x59,  // 18-19   mean pressure 89
    0x00, 0x0F,  // 20-21   mean leak 15
    0x00, 0x3C,  // 22-23   obstructive apnoeas 60
    0x00, 0x00,  // 24-25   central apnoeas
    0x00, 0x00,  // 26-27   obstructive hypopnoeas
    0x00, 0x00,  // 28-29   central hypopnoeas
    0x00, 0x00,  // 30-31   snoring
    0x00, 0x00,  // 32-33   runs
    0x00, 0x00,  // 34-35   settings changes
    0x00, 0x00,  // 36-37   previous session, low half
    0x00, 0x00,  // 38-39   high half
    0x00, 0x00,  // 40-41   minutes in information state 01
    0x00, 0x00,  // 42-43   minutes in ramp
    0x00, 0x5A,  // 44-45   minute records 90
    0x02, 0x58,  // 46-47   seconds in apnoea 600
    0x00, 0x00,  // 48-49   seconds in hypopnoea
    0x00, 0x50,  // 50-51   prescribed pressure 80
    0x00, 0x50,  // 52-53   patient pressure 80
    0x00, 0x3C,  // 54-55   comfort pressure 60
    0x00, 0x0F,  // 56-57   ramp time 15
    0x00, 0x2D,  // 58-59   maximum ramp time 45
    0x00, 0x00,  // 60-61   enable/disable flags
    0x00, 0xC8,  // 62-63   maximum pressure 200
    0x00, 0x28,  // 64-65   minimum pressure 40
    0x00, 0x00,  // 66-67   mode: CPAP
    0x00, 0x00,  // 68-69   mode memory
    0x00, 0x64,  // 70-71   maximum pressure of the command on apnoea 100
    0x00, 0x10,  // 72-73   calibration: CC+ possible
    0x00, 0xBC,  // 74-75   checksum: words 0x0668 + records 0x2454 = 0x2ABC
};

inline Bytes Session90() {
    Bytes b = kHeader90;
    for (int i = 0; i < 90; ++i) {
        const Bytes minute = i < 60 ? Bytes{80, 20, 0x01, 0, 0, 0} : Bytes{101, 7, 0, 0, 0, 0};
        b.insert(b.end(), minute.begin(), minute.end());
    }
    return b;
}

// Record version 1 (no checksum verdict): 1 March 2023 20:00, 25 hours, 1500 minute records:
// 1440 at 6.0 cmH2O, then 60 at 12.0 cmH2O.
inline const Bytes kHeaderDayAndMore = {
    0x00, 0x01,  // 0-1     day 1
    0x00, 0x03,  // 2-3     month 3
    0x00, 0x23,  // 4-5     year 23
    0x00, 0x20,  // 6-7     hour 20
    0x00, 0x00,  // 8-9     minute 0
    0x00, 0x19,  // 10-11   global duration 25 h (binary)
    0x00, 0x00,  // 12-13   0 min
    0x00, 0x19,  // 14-15   usage 25 h
    0x00, 0x00,  // 16-17   0 min
    0x00, 0x3E,  // 18-19   mean pressure 62
    0x00, 0x0A,  // 20-21   mean leak 10
    0x00, 0x00,  // 22-23   obstructive apnoeas
    0x00, 0x00,  // 24-25   central apnoeas
    0x00, 0x00,  // 26-27   obstructive hypopnoeas
    0x00, 0x00,  // 28-29   central hypopnoeas
    0x00, 0x32,  // 30-31   snoring 50
    0x00, 0x00,  // 32-33   runs
    0x00, 0x00,  // 34-35   settings changes
    0x00, 0x00,  // 36-37   previous session, low half
    0x00, 0x00,  // 38-39   high half
    0x00, 0x00,  // 40-41   minutes in information state 01
    0x00, 0x00,  // 42-43   minutes in ramp
    0x05, 0xDC,  // 44-45   minute records 1500
    0x00, 0x00,  // 46-47   seconds in apnoea
    0x00, 0x00,  // 48-49   seconds in hypopnoea
    0x00, 0x3C,  // 50-51   prescribed pressure 60
    0x00, 0x3C,  // 52-53   patient pressure 60
    0x00, 0x3C,  // 54-55   comfort pressure 60
    0x00, 0x00,  // 56-57   ramp time 0
    0x00, 0x2D,  // 58-59   maximum ramp time 45
    0x00, 0x00,  // 60-61   enable/disable flags
    0x00, 0xC8,  // 62-63   maximum pressure 200
    0x00, 0x28,  // 64-65   minimum pressure 40
    0x00, 0x00,  // 66-67   mode: CPAP
    0x00, 0x00,  // 68-69   mode memory
    0x00, 0x64,  // 70-71   maximum pressure of the command on apnoea 100
    0x00, 0x10,  // 72-73   calibration: CC+ possible
    0x00, 0x00,  // 74-75   checksum, not checked in version 1
};

inline Bytes SessionDayAndMore() {
    Bytes b = Join({kHeaderDayAndMore, {0, 0, 0, 0}});
    for (int i = 0; i < 1500; ++i) {
        const Bytes minute = i < 1440 ? Bytes{60, 10, 0, 0, 0, 0} : Bytes{120, 30, 0, 0, 0, 0};
        b.insert(b.end(), minute.begin(), minute.end());
    }
    return b;
}

}  // namespace gannet_test
