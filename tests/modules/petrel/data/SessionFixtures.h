#pragma once
// Session records of the bilevel device, written out byte by byte. The header is 84 bytes of
// 16-bit big-endian words; a one-byte field sits in the low (second) byte of its word and the
// high byte is not read; the previous-session pointer is stored low word first. The device's
// checksum (byte 0x53) is the low byte of the sum of the header's field values (bytes as bytes,
// words as words) and, for a stored session, of every block byte.

#include <vector>

#include "platform/core/WinTypes.h"

namespace petrel_test {

using Bytes = std::vector<BYTE>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A session of 14 March 2024 from 22:30, three minutes long, three one-minute blocks. The field
// values add up to 0x2759.
inline const Bytes kHeader = {
    0x00, 0x14,  // 0x00  day 14 (BCD)
    0x00, 0x03,  // 0x02  month 3
    0x00, 0x24,  // 0x04  year 24
    0x00, 0x22,  // 0x06  hour 22
    0x00, 0x30,  // 0x08  minute 30
    0x00, 0x00,  // 0x0A  duration, hours: 0
    0x00, 0x03,  // 0x0C  duration, minutes: 3
    0x00, 0x00,  // 0x0E  usage, hours: 0
    0x00, 0x03,  // 0x10  usage, minutes: 3
    0x00, 0x0E,  // 0x12  mean respiratory rate 14
    0x00, 0x28,  // 0x14  mean I/E ratio 40
    0x00, 0x1E,  // 0x16  spontaneous cycles 30 %
    0x00, 0x2A,  // 0x18  total cycles 42
    0xFF, 0x14,  // 0x1A  mean leak 20 (the high byte is not read, nor summed)
    0x00, 0x02,  // 0x1C  obstructive pauses 2
    0x00, 0x01,  // 0x1E  central pauses 1
    0x00, 0x03,  // 0x20  obstructive hypopnoeas 3
    0x00, 0x00,  // 0x22  central hypopnoeas 0
    0x00, 0x05,  // 0x24  snoring events 5
    0x00, 0x01,  // 0x26  runs 1
    0x23, 0x40,  // 0x28  previous session, low word 0x2340
    0x00, 0x01,  // 0x2A  previous session, high word 0x0001
    0x00, 0x01,  // 0x2C  settings changes 1
    0x00, 0x02,  // 0x2E  time in INFO01 2
    0x00, 0x01,  // 0x30  time in ramp, minutes: 1
    0x00, 0x03,  // 0x32  one-minute blocks 3
    0x00, 0x04,  // 0x34  time without cycle 4
    0x00, 0x50,  // 0x36  prescribed pressure 80
    0x00, 0x4B,  // 0x38  patient pressure 75
    0x00, 0x3C,  // 0x3A  comfort pressure 60
    0x00, 0x0F,  // 0x3C  ramp time 15
    0x00, 0x2D,  // 0x3E  maximum ramp time 45
    0x00, 0x08,  // 0x40  flags: bilevel
    0x00, 0x96,  // 0x42  IPAP 150
    0x00, 0x32,  // 0x44  EPAP 50
    0x00, 0x78,  // 0x46  backup frequency 120 (12.0 per minute)
    0x00, 0x73,  // 0x48  I:E code 115
    0x00, 0x05,  // 0x4A  inspiratory sensitivity 5
    0x00, 0x04,  // 0x4C  expiratory sensitivity 4
    0x00, 0x02,  // 0x4E  rise time 2
    0x00, 0x03,  // 0x50  calibration: tank, 15 mm tube
    0x00, 0x28,  // 0x52  checksum: 0x2759 + blocks 0x03CF = 0x2B28
};

// Rate, spontaneous %, leak (0.01 l/s), counts (low nibble obstructive, high central), flags
// (bit 7 settings changed), flags (bit 7 counts not added), kept byte, volume (0.01 l).
inline const Bytes kBlocks3 = {
    0x0C, 0x32, 0x10, 0x21, 0x00, 0x00, 0x07, 0x28,  // 12/min, 50 %, leak 16, 1 + 2 events, volume 40
    0x0A, 0x1E, 0x0F, 0x13, 0x80, 0x80, 0x00, 0x32,  // 10/min, 30 %, leak 15, settings changed, counts left out
    0x0B, 0x28, 0x64, 0x01, 0x00, 0x00, 0xFF, 0x1E,  // 11/min, 40 %, leak 100, 1 obstructive, volume 30
};

inline const Bytes kStoredSession = Join({kHeader, kBlocks3});

// The running sums of the session the device is recording now, at 0x54; its blocks follow at
// 0x74. The header's means give way to those of the sums.
inline const Bytes kRunningSums = {
    0x00, 0x63,              // 0x54  mean pressure 99, replaced by 100000 / 1000
    0x00, 0x01,              // 0x56  non-valid cycles 1
    0x00, 0x28,              // 0x58  normal cycles 40
    0x00, 0x01,              // 0x5A  intermediate cycles 1
    0x00, 0x02,              // 0x5C  flow-limited cycles 2
    0x03, 0xE8,              // 0x5E  pressure samples 1000
    0x86, 0xA0, 0x00, 0x01,  // 0x60  pressure sum 0x000186A0 = 100000, low word first
    0x00, 0x04,              // 0x64  leak samples 4
    0x00, 0x15,              // 0x66  spontaneous cycles 21: 21 × 100 / 42 = 50 %
    0x00, 0x5A, 0x00, 0x00,  // 0x68  leak sum 90: 22.5 rounds to 23
    0x02, 0x6C, 0x00, 0x00,  // 0x6C  rate sum 620: 14.76 rounds to 15
    0x05, 0xD3, 0x00, 0x00,  // 0x70  I/E sum 1491: 35.5 rounds to 36
};

inline const Bytes kSessionInProgress = Join({kHeader, kRunningSums, kBlocks3});

}  // namespace petrel_test
