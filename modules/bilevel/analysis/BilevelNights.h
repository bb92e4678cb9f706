#pragma once
// What the bilevel analysis view's nights are made of and what its daily bars show: the nights
// averaged from the bilevel sessions, each bar coloured by the day's breath-weighted respiratory
// rate (breaths per minute, the palette's own unit), the weights whole minutes times the rate, a
// day ending at 23:59:59 and the part of a night's last session after it valued at that session's
// own rate over those real minutes.

#include "modules/bilevel/data/CBilevelAvSession.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/DailyBars.h"

namespace bilevel {

struct NightTraits {
    using Data = CBilevelData;
    // The averaged nights refer to the sessions without changing them.
    using Session = const CBilevelSession;
    using Average = CBilevelAvSession;
    static double BarValue(const CBilevelAvSession& night) { return night.GetRespRate(); }
    static double MinValue(const CBilevelAvSession& night) { return night.GetRespRateMin(); }
    static double MaxValue(const CBilevelAvSession& night) { return night.GetRespRateMax(); }
    static double CarryValue(const CBilevelSession& session, const CMyOleDateTime& from, const CMyOleDateTime& to) {
        return session.GetAverageRespRate(from, to);
    }
    static constexpr modkit::DailyBarRules kBarRules{modkit::DailyBarRules::Weight::BreathMinutes,
                                                     modkit::DailyBarRules::DayEnd::LastSecond};
    static constexpr double kColourScale = 1;
    static constexpr UINT kTextDays = 2440;
    static constexpr UINT kTextHoursPerDay = 2473;
};

}  // namespace bilevel
