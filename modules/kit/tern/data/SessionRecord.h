#pragma once
// What every module's session record does the same way: sessions are ordered by their start.

#include "plover/tern/CTernBaseSession.h"

namespace modkit::tern {

inline bool StartsBefore(const CTernBaseSession& a, const CTernBaseSession& b) {
    return a.GetDateTime() < b.GetDateTime();
}

inline bool StartsAfter(const CTernBaseSession& a, const CTernBaseSession& b) {
    return a.GetDateTime() > b.GetDateTime();
}

}  // namespace modkit::tern
