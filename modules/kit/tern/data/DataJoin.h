#pragma once
// Joining two downloads of one Tern device: what a module's data object holds beside the base
// (flow buffer, inventory number, settings in force and defaults, temporary parameters, the four
// reminder dates) joined around the base's join, and put back as it was when the base refuses.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/tern/data/SettingsPeriods.h"
#include "platform/core/CString.h"
#include "plover/flow/CTernDataFlowHR.h"

namespace modkit::tern {

// The module's own fields of one data object, by reference.
template <class Settings, class TempParameters>
struct JoinedFields {
    CTernDataFlowHR& flow;
    CString& inventory;
    Settings& current;
    Settings& defaults;
    TempParameters& temporary;
    // Filter, mask, service, memory card.
    std::array<CMyOleDateTime*, 4> reminders;
};

// The flow buffers first; a newer download's inventory number, settings and temporary
// parameters; then `baseJoin`, and each reminder date apart once it succeeded. 0 joined; -1 when
// the base refuses, with every field as it was.
template <class Settings, class TempParameters, class BaseJoin>
int JoinDownloads(const JoinedFields<Settings, TempParameters>& mine,
                  const JoinedFields<Settings, TempParameters>& theirs, bool theirsNewer, int a, int b,
                  BaseJoin&& baseJoin) {
    const CTernDataFlowHR flow = mine.flow;
    const CString inventory = mine.inventory;
    const Settings current = mine.current;
    const Settings defaults = mine.defaults;
    const TempParameters temporary = mine.temporary;

    mine.flow.ConcatenateWith(theirs.flow, a, b);
    if (theirsNewer) {
        mine.inventory = theirs.inventory;
        mine.current = theirs.current;
        mine.defaults = theirs.defaults;
        mine.temporary = theirs.temporary;
    }
    if (baseJoin() != 0) {
        mine.flow = flow;
        mine.inventory = inventory;
        mine.current = current;
        mine.defaults = defaults;
        mine.temporary = temporary;
        return -1;
    }
    for (std::size_t i = 0; i < mine.reminders.size(); ++i) TakeReminderDate(*mine.reminders[i], *theirs.reminders[i]);
    return 0;
}

}  // namespace modkit::tern
