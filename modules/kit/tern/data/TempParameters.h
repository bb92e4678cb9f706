#pragma once
// The temporary parameters of a Tern patient card's third block, kept whole by every Tern module's
// data object: thirteen numbers, of which field 3 is the number of the newest card session plus
// one and field 12 the index of the newest record of the card's settings stack; the others are
// carried without being read.

#include "platform/core/WinTypes.h"

namespace modkit::tern {

struct TempParameters {
    DWORD Field1 = 0;
    DWORD Field2 = 0;
    WORD Field3 = 0;
    WORD Field4 = 0;
    DWORD Field5 = 0;
    DWORD Field6 = 0;
    WORD Field7 = 0;
    WORD Field8 = 0;
    WORD Field9 = 0;
    WORD Field10 = 0;
    WORD Field11 = 0;
    WORD Field12 = 0;
    WORD Field13 = 0;
};

}  // namespace modkit::tern
