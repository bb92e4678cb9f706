/*
 * Builds the table that ties slot numbers to the getters and setters of a settings record S.
 * AutoPressureSlots gives the 32 shared rows, and WithAutoPressureSlots copies a module's own rows
 * and then these into one array. Both are constexpr templates, so a module can have its whole
 * table built at compile time, for any record type that offers these accessors. No state is kept
 * here, and nothing checks that a module's own numbers differ from the shared ones.
 */
#pragma once
// The programmed-set slots 17 to 53: the automatic-pressure algorithm's fields, which Gannet's
// and Osprey's records keep alike (modkit::AutoPressureFields). A module lists its own slots and
// appends these.

#include <array>
#include <cstddef>

#include "modules/kit/link/ProgrammedSetTable.h"

namespace modkit {

// Each row holds a slot number, a reader and a writer, and the captureless lambdas carry no state,
// so the record is always passed in. Numbers 21, 22, 23, 25 and 38 have no row here, so a row's
// position cannot be worked out from its slot number: slot 24 is at index 4, slot 26 at index 5.
template <class S>
constexpr std::array<SlotField<S>, 32> AutoPressureSlots() {
    // The size 32 must match the rows: one row too many does not compile, but one too few leaves
    // an empty entry at the end without any message.
    return {{
        {17, [](const S& s) { return s.GetNormalLimit(); }, [](S& s, int v) { s.SetNormalLimit(v); }},
        {18, [](const S& s) { return s.GetFlowLimit(); }, [](S& s, int v) { s.SetFlowLimit(v); }},
        {19, [](const S& s) { return s.GetExpertLimit(); }, [](S& s, int v) { s.SetExpertLimit(v); }},
        {20, [](const S& s) { return s.GetSurfaceLimit(); }, [](S& s, int v) { s.SetSurfaceLimit(v); }},
        {24, [](const S& s) { return s.GetIncremFl(); }, [](S& s, int v) { s.SetIncremFl(v); }},
        {26, [](const S& s) { return s.GetIncremRonflHyp(); }, [](S& s, int v) { s.SetIncremRonflHyp(v); }},
        {27, [](const S& s) { return s.GetPressionHauteMaxi(); }, [](S& s, int v) { s.SetPressionHauteMaxi(v); }},
        {28, [](const S& s) { return s.GetTempsMiniRonfHaut(); }, [](S& s, int v) { s.SetTempsMiniRonfHaut(v); }},
        {29, [](const S& s) { return s.GetIncreRonfl(); }, [](S& s, int v) { s.SetIncreRonfl(v); }},
        {30, [](const S& s) { return s.GetTpsAttenteRonfl(); }, [](S& s, int v) { s.SetTpsAttenteRonfl(v); }},
        {31, [](const S& s) { return s.GetDureePressionHaute(); }, [](S& s, int v) { s.SetDureePressionHaute(v); }},
        {32, [](const S& s) { return s.GetPourCentDimAmpl(); }, [](S& s, int v) { s.SetPourCentDimAmpl(v); }},
        {33, [](const S& s) { return s.GetTpsMiniHypop(); }, [](S& s, int v) { s.SetTpsMiniHypop(v); }},
        {34, [](const S& s) { return s.GetIncremHypop(); }, [](S& s, int v) { s.SetIncremHypop(v); }},
        {35, [](const S& s) { return s.GetIncrePause(); }, [](S& s, int v) { s.SetIncrePause(v); }},
        {36, [](const S& s) { return s.GetDeltaTpsAug(); }, [](S& s, int v) { s.SetDeltaTpsAug(v); }},
        {37, [](const S& s) { return s.GetTpsPause(); }, [](S& s, int v) { s.SetTpsPause(v); }},
        {39, [](const S& s) { return s.GetDecremConsigne(); }, [](S& s, int v) { s.SetDecremConsigne(v); }},
        {40, [](const S& s) { return s.GetDeltaTpsDim(); }, [](S& s, int v) { s.SetDeltaTpsDim(v); }},
        {41, [](const S& s) { return s.GetSeuilDetPauseCentrale(); },
         [](S& s, int v) { s.SetSeuilDetPauseCentrale(v); }},
        {42, [](const S& s) { return s.GetDecremConsSlow(); }, [](S& s, int v) { s.SetDecremConsSlow(v); }},
        {43, [](const S& s) { return s.GetCoefficient_A_fuite(); }, [](S& s, int v) { s.SetCoefficient_A_fuite(v); }},
        {44, [](const S& s) { return s.GetCoefficient_B_fuite(); }, [](S& s, int v) { s.SetCoefficient_B_fuite(v); }},
        {45, [](const S& s) { return s.GetRunRefractoryPeriode(); }, [](S& s, int v) { s.SetRunRefractoryPeriode(v); }},
        {46, [](const S& s) { return s.GetCmdSurXiemeRun(); }, [](S& s, int v) { s.SetCmdSurXiemeRun(v); }},
        {47, [](const S& s) { return s.GetCmdSurNiemeCycleEnRun(); },
         [](S& s, int v) { s.SetCmdSurNiemeCycleEnRun(v); }},
        {48, [](const S& s) { return s.GetNbreCycleMaxRunBas(); }, [](S& s, int v) { s.SetNbreCycleMaxRunBas(v); }},
        {49, [](const S& s) { return s.GetDeltaTmpEvent(); }, [](S& s, int v) { s.SetDeltaTmpEvent(v); }},
        {50, [](const S& s) { return s.GetMaskPressureLimit(); }, [](S& s, int v) { s.SetMaskPressureLimit(v); }},
        {51, [](const S& s) { return s.GetMaxCmdOnSnoring(); }, [](S& s, int v) { s.SetMaxCmdOnSnoring(v); }},
        {52, [](const S& s) { return s.GetSensibiliteInspi(); }, [](S& s, int v) { s.SetSensibiliteInspi(v); }},
        {53, [](const S& s) { return s.GetSensibiliteExpi(); }, [](S& s, int v) { s.SetSensibiliteExpi(v); }},

    }};
}

// The module's own slots, then the algorithm's.
template <class S, std::size_t N>
constexpr std::array<SlotField<S>, N + 32> WithAutoPressureSlots(const std::array<SlotField<S>, N>& own) {
    // The entries start out empty and are then assigned, so SlotField has to be
    // default-constructible and copyable.
    std::array<SlotField<S>, N + 32> all{};
    const auto algorithm = AutoPressureSlots<S>();
    for (std::size_t i = 0; i < N; ++i) all[i] = own[i];
    // The shared rows start at index N. With 20 own rows, all[20] is slot 17 and all[51] is slot
    // 53. The loop runs to algorithm.size(), so the 32 in this function's sizes must change
    // together with the one above.
    for (std::size_t i = 0; i < algorithm.size(); ++i) all[N + i] = algorithm[i];
    return all;
}

}  // namespace modkit
