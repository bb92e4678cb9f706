#pragma once
// The ten rows of detected events that the Tern reports list for a selection (all events, the
// obstructive and central ones, a spacer, the four kinds of apnoea and hypopnoea, snoring and
// flow-limitation runs), taken inside the ramp or outside it as "ActionTypeVisuRampe" says, and
// what the central-event options leave of them. A selection without data keeps all ten: its
// figures are shown as "--".

#include <array>
#include <cstddef>
#include <initializer_list>

#include "modules/kit/data/Compliance.h"
#include "platform/core/WinTypes.h"

namespace modkit::tern {

struct EventRow {
    UINT caption = 0;  // 0: the spacer
    double index = 0;
    UINT count = 0;
    bool highlight = false;  // the obstructive row, which the synthesis sets apart
    bool shown = true;
};

inline constexpr std::size_t kEventListRows = 10;

// `Average` is a module's averaged session: the event counts and indices with and without the
// time in ramp.
template <class Average>
std::array<EventRow, kEventListRows> EventRows(const Average& av, const ComplianceCriteria& c, bool withData) {
    const bool withRamp = c.actionTypeVisuRampe == 1;
    std::array<EventRow, kEventListRows> rows;
    if (withRamp)
        rows = {{{2044, av.GetAHIndex(), av.GetAH()},
                 {2042, av.GetAH_OBSIndex(), av.GetAH_OBS(), true},
                 {2043, av.GetAH_CNTIndex(), av.GetAH_CNT()},
                 {},
                 {2037, av.GetApneasOBSIndex(), av.GetApneasOBS()},
                 {2038, av.GetApneasCAIndex(), av.GetApneasCA()},
                 {2040, av.GetHypopneasOBSIndex(), av.GetHypopneasOBS()},
                 {2041, av.GetHypopneasCAIndex(), av.GetHypopneasCA()},
                 {2035, av.GetSnoringsIndex(), av.GetSnorings()},
                 {2499, av.GetRunsIndex(), av.GetRuns()}}};
    else
        // The individual apnoeas and hypopnoeas have no figures outside the ramp: their rows
        // stand only for a selection without data, whose figures are not shown.
        rows = {{{2044, av.GetAHIndex_HR(), av.GetAH_HR()},
                 {2042, av.GetAH_OBSIndex_HR(), av.GetAH_OBS_HR(), true},
                 {2043, av.GetAH_CNTIndex_HR(), av.GetAH_CNT_HR()},
                 {},
                 {2037},
                 {2038},
                 {2040},
                 {2041},
                 {2035, av.GetSnoringsIndex_HR(), av.GetSnorings_HR()},
                 {2499, av.GetRunsIndex_HR(), av.GetRuns_HR()}}};
    if (!withData) return rows;
    auto hide = [&](std::initializer_list<int> numbers) {
        for (int n : numbers) rows[static_cast<std::size_t>(n)].shown = false;
    };
    if (withRamp) {
        if (c.withoutHypopneaCNT == 1 && c.withoutApneaCNT == 1) {
            hide({0, 2, 5, 7});
        } else if (c.withoutHypopneaCNT == 1) {
            rows[2] = {2038, av.GetApneasCAIndex(), av.GetApneasCA()};
            hide({0, 7});
        } else if (c.withoutApneaCNT == 1) {
            rows[2] = {2041, av.GetHypopneasCAIndex(), av.GetHypopneasCA()};
            hide({0, 5});
        }
    } else {
        hide({4, 5, 6, 7});
        if (c.withoutHypopneaCNT == 1) hide({0, 2});
    }
    return rows;
}

}  // namespace modkit::tern
