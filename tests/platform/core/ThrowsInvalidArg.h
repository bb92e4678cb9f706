#pragma once
// The framework's failures are thrown by pointer and deleted by whoever catches them: a test
// that expects one catches and deletes it here, so that the leak checker stays quiet.

#include "platform/core/CException.h"

template <class F>
bool ThrowsInvalidArg(F&& call) {
    try {
        call();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}
