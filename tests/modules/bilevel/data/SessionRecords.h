#pragma once
// Bilevel session records written by hand, as the device keeps them: 16-bit words high byte
// first, a one-byte field in the second byte of its word, a 32-bit field low word first.

#include <string>

#include "tests/plover/ArchiveBytes.h"

namespace bilevel_test {

// The 84-byte header of a stored session: 25 December 2007 at 22:30, 1 h 30 of which 1 h 20 of
// therapy, two minutes recorded. Its sum over bytes 1 to 81 is 0x6F39; with the two minutes
// below, 0x702F: the checksum byte is 0x2F.
inline const std::string kHeader =
    "0025"       //  0 day 25 (BCD)
    "0012"       //  2 month 12
    "0007"       //  4 year 07
    "0022"       //  6 hour 22
    "0030"       //  8 minute 30
    "0001"       // 10 duration hours 1
    "001E"       // 12 duration minutes 30
    "0001"       // 14 therapy hours 1
    "0014"       // 16 therapy minutes 20
    "000F"       // 18 mean rate 15
    "0078"       // 20 mean I:E 120
    "0032"       // 22 spontaneous cycles 50 %
    "01F4"       // 24 total cycles 500
    "0028"       // 26 mean leak 40
    "0002"       // 28 obstructive pauses 2
    "0001"       // 30 central pauses 1
    "0001"       // 32 obstructive hypopnoeas 1
    "0000"       // 34 central hypopnoeas 0
    "0003"       // 36 snores 3
    "0001"       // 38 runs 1
    "5678 1234"  // 40 previous session 0x12345678, low half first
    "0002"       // 44 settings changes 2
    "0005"       // 46 time in information state 1: 5
    "000A"       // 48 time in ramp 10
    "0002"       // 50 minute blocks 2
    "0007"       // 52 time without cycle 7
    "0050"       // 54 CPAP pressure 80
    "0055"       // 56 patient pressure 85
    "0028"       // 58 comfort pressure 40
    "000F"       // 60 ramp time 15
    "002D"       // 62 maximum ramp time 45
    "0008"       // 64 flags: bilevel
    "0096"       // 66 IPAP 150
    "0032"       // 68 EPAP 50
    "0064"       // 70 backup rate 100
    "0078"       // 72 I:E code 120
    "0005"       // 74 inspiratory sensitivity 5
    "0004"       // 76 expiratory sensitivity 4
    "0003"       // 78 rise time 3
    "0011"       // 80 a byte that only enters the sum
    "002F";      // 82 checksum 0x2F

// Rate, spontaneous share, leak, events (obstructive low nibble, central high), runs, snores,
// the device's value. The minutes count 3 obstructive events (header: 2 + 1), 2 central (header:
// 1 + 0), 3 snores (3) and 1 run (1): the surplus central event comes off the first minute.
inline const std::string kDeviceMinutes =
    "000C 0032 001E 0012 0001 0002 0007"   // minute 0: 12, 50 %, 30, 2 + 1, 1, 2, 7
    "0012 0028 0032 0011 0000 0001 0000";  // minute 1: 18, 40 %, 50, 1 + 1, 0, 1, 0
inline const std::string kCardMinutes =
    "0C 32 1E 12 01 02 07"  // the same minutes, a byte each
    "12 28 32 11 00 01 00";

// The extended header of a session being recorded (bytes 84 to 119) and its derived means.
inline const std::string kExtendedHeader =
    "0064"        //  84 mean pressure 100, replaced: 1234 / 10 = 123
    "0003"        //  86 invalid cycles 3
    "01C2"        //  88 normal cycles 450
    "0014"        //  90 intermediate cycles 20
    "001B"        //  92 flow-limited cycles 27
    "000A"        //  94 pressure samples 10
    "04D2 0000"   //  96 pressure sum 1234
    "0004"        // 100 leak samples 4
    "0064"        // 102 spontaneous cycles 100: 100 x 100 / 500 = 20 %
    "00A2 0000"   // 104 leak sum 162: 162 / 4 = 40.5, rounded 41
    "1E46 0000"   // 108 rate sum 7750: 7750 / 500 = 15.5, rounded 16
    "EA60 0000"   // 112 I:E sum 60000: 60000 / 500 = 120
    "FFFF FFFF";  // 116 not read

inline plover_test::Bytes StoredRecord() {
    return plover_test::Hex(kHeader + kDeviceMinutes);
}

inline plover_test::Bytes CardRecord() {
    return plover_test::Hex(kHeader + kCardMinutes);
}

inline plover_test::Bytes ExtendedRecord() {
    return plover_test::Hex(kHeader + kExtendedHeader + kDeviceMinutes);
}

// Offsets of the header's fields, for the records a test derives from these.
inline constexpr std::size_t kMonthByte = 3;
inline constexpr std::size_t kMinuteCountWord = 50;
inline constexpr std::size_t kChecksumByte = 83;

}  // namespace bilevel_test
