#pragma once
// What every module's session record does the same way, on either platform's base session:
// sessions are ordered by their start.

namespace modkit {

template <class Session>
bool StartsBefore(const Session& a, const Session& b) {
    return a.GetDateTime() < b.GetDateTime();
}

template <class Session>
bool StartsAfter(const Session& a, const Session& b) {
    return a.GetDateTime() > b.GetDateTime();
}

}  // namespace modkit
