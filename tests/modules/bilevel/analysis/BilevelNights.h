#pragma once
// Planned bilevel sessions for the view's tests: a start, a length and the breath rate of every
// minute, made into device records for a data object of the test's own, or into the nights of a
// card image (read by the view, or kept in a data file as the frame stores it).

#include <cstdint>
#include <memory>
#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/Bcd.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/modules/bilevel/data/NightRecords.h"

namespace bilevel::test {

struct SessionPlan {
    int day = 1, month = 3, year = 26;  // 2026
    int hour = 22, minute = 0;
    int minutes = 420;     // its length, one minute block each
    short rate = 15;       // breaths per minute, every minute and the header's mean
    short laterRate = -1;  // from minute `changeAt` on, when set
    int changeAt = 0;
    // Recorded minutes, when fewer than the length (a header-only record has none).
    int recorded = -1;
    short meanRate = -1;  // the header's mean, when not `rate`
    short leak = 20;      // hundredths of l/s, every minute and the header's mean
    BYTE settingsChanges = 0;
    // Obstructive and central apnoeas and hypopnoeas of the header.
    WORD obstructiveApneas = 0, centralApneas = 0, obstructiveHypopneas = 0, centralHypopneas = 0;
    // The header's settings in the settings stack's order (SetHeaderSettings), when given.
    std::vector<std::uint16_t> settings{};
    int usageMinutes = -1;  // when not the length
    WORD maskOff = 0, rampMinutes = 0;
    BYTE meanIE = 40;
    // The recorded minutes themselves, when given (`rate`, `leak` and `recorded` then unused).
    std::vector<Minute> values{};
};

inline SessionHeader HeaderOf(const SessionPlan& p) {
    SessionHeader h;
    h.day = modkit::DecimalToBcd(p.day);
    h.month = modkit::DecimalToBcd(p.month);
    h.year = modkit::DecimalToBcd(p.year);
    h.hour = modkit::DecimalToBcd(p.hour);
    h.minute = modkit::DecimalToBcd(p.minute);
    h.durationHours = static_cast<BYTE>(p.minutes / 60);
    h.durationMinutes = static_cast<BYTE>(p.minutes % 60);
    const int usage = p.usageMinutes >= 0 ? p.usageMinutes : p.minutes;
    h.usageHours = static_cast<BYTE>(usage / 60);
    h.usageMinutes = static_cast<BYTE>(usage % 60);
    h.meanRate = static_cast<BYTE>(p.meanRate >= 0 ? p.meanRate : p.rate);
    h.meanLeak = static_cast<BYTE>(p.leak);
    h.meanIE = p.meanIE;
    h.settingsChanges = p.settingsChanges;
    h.obstructiveApneas = p.obstructiveApneas;
    h.centralApneas = p.centralApneas;
    h.obstructiveHypopneas = p.obstructiveHypopneas;
    h.centralHypopneas = p.centralHypopneas;
    h.maskOff = p.maskOff;
    h.rampMinutes = p.rampMinutes;
    devsim::bilevel::SetHeaderSettings(h, p.settings);
    return h;
}

inline std::vector<Minute> MinutesOf(const SessionPlan& p) {
    if (!p.values.empty()) return p.values;
    const int count = p.recorded >= 0 ? p.recorded : p.minutes;
    std::vector<Minute> out(static_cast<std::size_t>(count), Minute{.rate = p.rate, .leak = p.leak});
    if (p.laterRate >= 0)
        for (std::size_t i = static_cast<std::size_t>(p.changeAt); i < out.size(); ++i) out[i].rate = p.laterRate;
    return out;
}

inline std::unique_ptr<CBilevelSession> NewSession(const SessionPlan& p, int number) {
    const std::vector<BYTE> record = SessionRecord(HeaderOf(p), MinutesOf(p));
    return std::make_unique<CBilevelSession>(number, record.data(), record.size(), 0, 0, 0);
}

// A data object of this model holding these sessions, in the order given.
inline std::unique_ptr<CBilevelData> NewData(const std::vector<SessionPlan>& plans, DeviceType model = MORVANE_MAPLE) {
    auto data = std::make_unique<CBilevelData>();
    data->SetDeviceType(model);
    int number = 1;
    for (const SessionPlan& p : plans) data->AddSession(*NewSession(p, number++));
    return data;
}

// A good card of these sessions, in image order ('%' Maple, '&' MapleST).
inline CardSpec CardOf(const std::vector<SessionPlan>& plans, BYTE deviceType = '%') {
    CardSpec card;
    card.deviceType = deviceType;
    card.nights.clear();
    for (const SessionPlan& p : plans) card.nights.push_back(CardNight{.header = HeaderOf(p), .minutes = MinutesOf(p)});
    return card;
}

// A month of a MapleST's nights: March 2026, bedtimes between 21:00 and 23:59, use between four
// and nine hours, a night without the device every ninth day, the rate between 11 and 27.
inline std::vector<SessionPlan> MonthOfNights() {
    std::vector<SessionPlan> plans;
    for (int day = 1; day <= 30; ++day) {
        if (day % 9 == 0) continue;
        SessionPlan p;
        p.day = day;
        p.hour = 21 + (day * 7) % 3;
        p.minute = (day * 13) % 60;
        p.minutes = 240 + (day * 37) % 300;
        p.rate = static_cast<short>(11 + (day * 5) % 17);
        plans.push_back(p);
    }
    return plans;
}

}  // namespace bilevel::test
