/*
 * Default answers of a data object: unmodified, origin unknown, and no joining or date window, so
 * SetFilterBounds changes nothing.
 */
#include "plover/model/CPPCData.h"

bool CPPCData::IsDataModified() {
    return false;
}

int CPPCData::GetDataOrigin() {
    return 0;
}

bool CPPCData::IsFiltrable() {
    return false;
}

bool CPPCData::IsConcatenable() {
    return false;
}

int CPPCData::ConcatenateWith(CPPCData*, int, int) {
    return -1;
}

void CPPCData::SetFilterBounds(CMyOleDateTime&, CMyOleDateTime&) {}
