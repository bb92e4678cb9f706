#pragma once
// When the settings of a Tern device took effect, read from its sessions' minute flags: every
// minute marked as a settings change, and the first session's start when its first minute is not
// one. The same rules on every Tern module; each gives the flags of its own session class.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DateFilteredArray.h"
#include "plover/tern/CTernBaseSession.h"

namespace modkit::tern {

// A session's per-minute flags, or null for a session of another class.
using MinuteFlags = const std::vector<WORD>* (*)(const CTernBaseSession* session);

// The change times, newest first: each marked minute k gives start + (k + 1) minutes, the
// sessions from the last to the first; then the first session's start (the flag set) when its
// first minute is not marked.
void SettingsChangeDates(const DateFilteredArray<CTernBaseSession>& sessions, MinuteFlags flags, WORD mark,
                         CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart);
// The marked minutes plus 1, the first session's first minute not counted twice; at least 1.
int ApparentSettingsCount(const DateFilteredArray<CTernBaseSession>& sessions, MinuteFlags flags, WORD mark);

// A reminder's due date on joining two downloads: the other's when it is valid and this one's is
// not, or is not later; an invalid date never replaces one.
void TakeReminderDate(CMyOleDateTime& mine, const CMyOleDateTime& theirs);

}  // namespace modkit::tern
