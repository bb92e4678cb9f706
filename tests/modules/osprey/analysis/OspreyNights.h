#pragma once
// Osprey sessions for the analysis tests, each from a plan of its start, its length and the
// pressure of its minutes: as records (for a data object built in the test) and as a memory
// card's nights (for the card road and the data file, which keeps the card's image).

#include <memory>
#include <vector>

#include "modules/kit/data/Bcd.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "tests/modules/osprey/data/CardImages.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace osprey::test {

struct SessionPlan {
    int day = 1, month = 3, year = 26;  // 2026
    int hour = 22, minute = 0;
    int minutes = 420;    // its length, one minute block each
    short pressure = 90;  // tenths of cmH2O, every minute
    short leak = 10;
    short laterPressure = -1;  // from minute `changeAt` on, when set
    int changeAt = 0;
    BYTE setPressure = 80;           // the settings the session ran with
    BYTE settingsChanges = 0;        // its settings-change counter
    std::vector<int> marks{};        // the minutes that carry a settings-change mark
    WORD apneas = 0, hypopneas = 0;  // obstructive, in its header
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
    h.usageHours = h.durationHours;
    h.usageMinutes = h.durationMinutes;
    h.meanPressure = static_cast<BYTE>(p.pressure);
    h.meanLeak = static_cast<BYTE>(p.leak);
    h.setPressure = p.setPressure;
    h.settingsChanges = p.settingsChanges;
    h.obstructiveApneas = p.apneas;
    h.obstructiveHypopneas = p.hypopneas;
    return h;
}

inline std::vector<Minute> MinutesOf(const SessionPlan& p) {
    std::vector<Minute> out(static_cast<std::size_t>(p.minutes), Minute{.pressure = p.pressure, .leak = p.leak});
    if (p.laterPressure >= 0)
        for (std::size_t i = static_cast<std::size_t>(p.changeAt); i < out.size(); ++i)
            out[i].pressure = p.laterPressure;
    // The device marks a change in bit 7 of the minute's flow-limitation value.
    for (int m : p.marks) out.at(static_cast<std::size_t>(m)).flow |= 0x80;
    return out;
}

inline std::unique_ptr<COspreySession> NewSession(const SessionPlan& p, unsigned number) {
    const std::vector<BYTE> record = SessionRecord(HeaderOf(p), MinutesOf(p));
    return std::make_unique<COspreySession>(number, record.data(), record.size(), 72, 0, 0);
}

// A data object holding these sessions, in the order given.
inline std::unique_ptr<COspreyData> NewData(const std::vector<SessionPlan>& plans) {
    auto data = std::make_unique<COspreyData>();
    data->SetDeviceType(MORVANE_CEDAR);
    unsigned number = 1;
    for (const SessionPlan& p : plans) data->AddSession(*NewSession(p, number++));
    return data;
}

// A good Cedar card of these sessions, in image order.
inline CardSpec CardOf(const std::vector<SessionPlan>& plans) {
    CardSpec card;
    card.nights.clear();
    for (const SessionPlan& p : plans) card.nights.push_back(CardNight{.header = HeaderOf(p), .minutes = MinutesOf(p)});
    return card;
}

// A month of a Cedar's nights: March 2026, bedtimes between 21:30 and 23:50, use between four
// and nine hours, a night without the device every ninth day, the pressure rising over the month.
inline std::vector<SessionPlan> MonthOfNights() {
    std::vector<SessionPlan> plans;
    for (int day = 1; day <= 30; ++day) {
        if (day % 9 == 0) continue;
        SessionPlan p;
        p.day = day;
        p.hour = 21 + (day * 7) % 3;
        p.minute = (day * 13) % 60;
        p.minutes = 240 + (day * 37) % 300;
        p.pressure = static_cast<short>(60 + day * 4);
        plans.push_back(p);
    }
    return plans;
}

}  // namespace osprey::test
