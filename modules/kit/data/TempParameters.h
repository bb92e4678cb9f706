#pragma once
// The temporary parameters of a patient card's third block (Tern and Morvane cards alike), kept
// whole by the modules' data objects: thirteen numbers, of which field 3 is the number of the
// newest card session plus one and field 12 the index of the newest record of the card's settings
// stack (prescription ring); the others are carried without being read.

#include "platform/core/WinTypes.h"

namespace modkit {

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

}  // namespace modkit
