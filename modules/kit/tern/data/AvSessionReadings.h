#pragma once
// The readings of a Tern module's averaged session: the shared ones, and what only Tern totals
// carry, the AH counts and the settings-change dates.

#include "modules/kit/data/AvSessionReadings.h"
#include "modules/kit/tern/data/AvSessionTotals.h"

namespace modkit::tern {

template <class Session, class Count>
class AvSessionReadings : public modkit::AvSessionReadings<AvSessionTotals<Session, Count>, Session, Count> {
public:
    Count GetAH_OBS_HR() const { return this->m_totals.ahObsHR; }
    Count GetAH_CNT_HR() const { return this->m_totals.ahCntHR; }
    Count GetAH_HR() const { return this->m_totals.ahHR; }
    int GetDatesChangeSettingsCount() const { return static_cast<int>(this->m_totals.datesChangeSettings.GetSize()); }
};

}  // namespace modkit::tern
