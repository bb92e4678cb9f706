#pragma once
// The averaged-session totals of every Tern module: the shared ones and what only Tern sessions
// carry, the AH counts, the one-minute blocks and the settings-change dates. Records hand on their
// sessions too.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AvSessionTotals.h"
#include "platform/core/Collections.h"

namespace modkit::tern {

template <class Session, class Count>
struct AvSessionTotals : modkit::AvSessionTotals<Session, Count> {
    using Base = modkit::AvSessionTotals<Session, Count>;

    Count oneMinuteBlocks = 0;
    Count ahObsHR = 0;
    Count ahCntHR = 0;
    Count ahHR = 0;
    CArray<CMyOleDateTime> datesChangeSettings;

    void Take(Session& s) {
        Base::Take(s);
        ahObsHR += static_cast<Count>(s.GetAH_OBSNumber_HR());
        ahCntHR += static_cast<Count>(s.GetAH_CNTNumber_HR());
        ahHR = ahObsHR + ahCntHR;
        oneMinuteBlocks += static_cast<Count>(s.Get1mnBlocNumber());
        datesChangeSettings.Append(s.GetArrayDatesChangeSettings());
    }
    void TakeRecord(const AvSessionTotals& r) {
        Base::TakeRecord(r);
        ahObsHR += r.ahObsHR;
        ahCntHR += r.ahCntHR;
        ahHR = ahObsHR + ahCntHR;
        oneMinuteBlocks += r.oneMinuteBlocks;
        datesChangeSettings.Append(r.datesChangeSettings);
        this->sessions.Append(r.sessions);
    }
};

}  // namespace modkit::tern
