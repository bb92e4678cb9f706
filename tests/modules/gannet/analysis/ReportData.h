#pragma once
// What the report tests read: a patient's data as a download of the device gives it (a memory
// card of the Cedar model holding the nights of March 2024 with three settings changes, the
// card's counters, the first compliance and a patient block with the names, parsed as the
// program parses a card), the patient record with notes of two lines, and a test whose frame
// shows the analysis view on them. Each builder stands alone; add your own beside them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/plover/flow/FlowFixtures.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace report_test {

using gannet_test::Bytes;
using gannet_test::NightPlan;

// The month: nights of March 2024 from 22:30 (none on the 12th and the 23rd), of 5 to 8 hours
// with pressures and leaks changing from night to night and a few obstructive apnoeas; the
// settings were changed at the start of the nights of the 8th, 15th and 22nd (the first
// minute, so the changes are dated 22:31).
inline std::vector<NightPlan> MonthNights() {
    std::vector<NightPlan> nights;
    for (int day = 1; day <= 31; ++day) {
        if (day == 12 || day == 23) continue;
        NightPlan n;
        n.year = 2024;
        n.month = 3;
        n.day = day;
        n.hour = 22;
        n.minute = 30;
        n.minutes = 300 + (day * 37) % 181;
        n.pressure = static_cast<BYTE>(60 + (day * 23) % 100);
        n.leak = static_cast<BYTE>(10 + (day * 7) % 40);
        n.obstructive = day % 4;
        n.settingsChange = day == 8 || day == 15 || day == 22;
        nights.push_back(n);
    }
    return nights;
}

// The patient's identity as the device keeps it: four fields of 30, 20, 30 and 30 UTF-16
// characters, high byte first, 220 bytes; the card holds it in a block of 512.
inline Bytes PatientBlock(const std::string& lastName, const std::string& firstName, const std::string& sleepDoctor,
                          const std::string& generalDoctor, std::size_t size = 512) {
    Bytes b = gannet_test::Join({gannet_test::Utf16BE(lastName, 30), gannet_test::Utf16BE(firstName, 20),
                                 gannet_test::Utf16BE(sleepDoctor, 30), gannet_test::Utf16BE(generalDoctor, 30)});
    b.resize(size, 0);
    return b;
}

// What the card says besides its nights; the defaults are those of the month.
struct CardPlan {
    std::vector<NightPlan> nights = MonthNights();
    BYTE link = 0x29;  // 40 Birch, 41 Cedar
    // The card's clock when it was read: 1 April 2024 09:15:30.
    Bytes clock = {0x30, 0x15, 0x09, 0x01, 0x01, 0x04, 0x24};
    // The first compliance: 1 March 2024 21:00, the hour meter then at 0 h 40.
    int firstDay = 1, firstMonth = 3, firstYear = 2024, firstHour = 21, firstMinute = 0;
    int firstMeterHours = 0, firstMeterMinutes = 40;
    // The hour meter when read: 215 h 10.
    int meterHours = 215, meterMinutes = 10;
    // Usage and sessions counted by the device; -1: those of the nights.
    int usageMinutes = -1;
    int totalSessions = -1;
    std::string reference = "MAR-0042";
    Bytes patient = PatientBlock("Marchetti", "Lucia", "Dr Brunner", "Dr Okafor");
};

// The card's ring of ten settings records of twelve bytes (prescribed, patient, comfort
// pressure, ramp, maximum ramp, flags, maximum, minimum, mode in the device's order, memory,
// pause command, calibration), records 4 to 9 empty; the card's ring index says record 3 is the
// newest. The data object dates the four from the newest change back: record 3 takes the 22nd,
// record 0 the first night.
inline Bytes MonthRing() {
    const Bytes records[4] = {
        {80, 80, 40, 0, 30, 0x00, 200, 40, 0x00, 0x3C, 100, 0x10},   // CPAP 8.0
        {90, 90, 40, 10, 30, 0x01, 150, 50, 0x10, 0x3C, 100, 0x12},  // auto 5.0 - 15.0
        {95, 90, 45, 15, 30, 0x09, 160, 60, 0x30, 0x3C, 110, 0x12},  // auto 6.0 - 16.0, FL command, slow
        {100, 95, 45, 20, 45, 0x00, 0, 0, 0x00, 0x3C, 100, 0x30},    // CPAP 10.0, ramp 20 (45), CC+
    };
    Bytes b;
    for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
    b.resize(10 * 12, 0);
    return b;
}

inline Bytes MonthCard(const CardPlan& plan) {
    using namespace gannet_test;
    int usage = 0;
    for (const NightPlan& n : plan.nights) usage += n.usageMinutes >= 0 ? n.usageMinutes : n.minutes;
    if (plan.usageMinutes >= 0) usage = plan.usageMinutes;
    const int sessions = plan.totalSessions >= 0 ? plan.totalSessions : static_cast<int>(plan.nights.size());
    auto be16 = [](int v) { return Bytes{static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)}; };
    auto bcd = [](int v) { return Bytes{0, ToBcd(v % 100)}; };

    const Bytes compliance = Join({be16(usage / 60), be16(usage % 60), be16(sessions)});
    const Bytes first =
        Join({Utf16BE(plan.reference, 8), bcd(plan.firstDay), bcd(plan.firstMonth), bcd(plan.firstYear),
              bcd(plan.firstHour), bcd(plan.firstMinute), be16(plan.firstMeterHours), be16(plan.firstMeterMinutes)});
    Bytes identity = Identity();
    identity[196] = static_cast<BYTE>(plan.meterHours >> 8);
    identity[197] = static_cast<BYTE>(plan.meterHours);
    identity[198] = static_cast<BYTE>(plan.meterMinutes >> 8);
    identity[199] = static_cast<BYTE>(plan.meterMinutes);
    identity[200] = identity[201] = 0;  // pressures in cmH2O

    Bytes sessionRecords;
    for (const NightPlan& n : plan.nights) {
        const Bytes records = NightRecords(n);
        const Bytes record = SessionRecord(NightHeader(n, records), records);
        sessionRecords.insert(sessionRecords.end(), record.begin(), record.end());
    }
    Bytes header = kCardHeader;
    header[3] = plan.link;
    return Join({CardHeader(header), Section(plan.clock), Section(compliance),
                 Section(TempParameters(static_cast<WORD>(plan.nights.size() + 1), 3)), Section(first),
                 Section(identity), Section(MonthRing()), Section(SettingsInForce()), plan.patient, sessionRecords});
}

// The data object a read of that card gives, as the program keeps it: the card's image parsed.
inline std::unique_ptr<gannet::CTernAutoData> MonthData(const CardPlan& plan = {}) {
    const Bytes card = MonthCard(plan);
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    auto data = std::make_unique<gannet::CTernAutoData>();
    data->SetRawData(image);
    EXPECT_EQ(data->SortSessionFromDLD(), 0) << "the month's card does not parse";
    return data;
}

// The patient record beside the data: names and notes of two lines.
inline void MonthPatient(CQLDataPatient& patient) {
    patient.m_PatientInfo.m_sLastName = u"Marchetti";
    patient.m_PatientInfo.m_sFirstName = u"Lucia";
    patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows\r\nHumidifier level raised to 4";
}

// One minute record as the device writes it, for a night built minute by minute.
struct Minute {
    BYTE pressure = 90;  // tenths of cmH2O
    BYTE leak = 20;      // hundredths of l/s; the limit at 9 cmH2O is 120
    BYTE apnoea = 0;     // low nibble obstructive, high central
    BYTE runs = 0;       // low 7 bits flow-limitation runs; bit 7 settings changed
    BYTE snoring = 0;    // low 7 bits snorings; bit 7 in ramp
    BYTE status = 0;     // upper-airway status
};

// A session of March 2024 starting at `hour`:00 on `day`, one minute record for each of
// `minutes`, numbered `number`, its checksum the device's.
inline gannet::CTernAutoSession* MinuteSession(int day, int hour, const std::vector<Minute>& minutes, unsigned number) {
    NightPlan plan;
    plan.day = day;
    plan.hour = hour;
    plan.minute = 0;
    plan.minutes = static_cast<int>(minutes.size());
    Bytes records;
    for (const Minute& m : minutes)
        for (BYTE b : {m.pressure, m.leak, m.apnoea, m.runs, m.snoring, m.status}) records.push_back(b);
    const Bytes bytes = gannet_test::Join({gannet_test::NightHeader(plan, records), records});
    return new gannet::CTernAutoSession(number, bytes.data(), static_cast<int>(bytes.size()), 0, 0);
}

using analysis_test::GroupRows;
using analysis_test::Rows;

// A test with the program's settings file of its own (in a scratch folder) and a frame showing
// the analysis view; Give hands it data as the frame does once a patient's data is loaded.
class ReportViewTest : public analysis_test::ViewTest {
protected:
    ReportViewTest() : ViewTest(1100, 800) { m_keepDocuments = true; }

    void Give(std::unique_ptr<gannet::CTernAutoData> data, CQLDataPatient* withPatient = nullptr) {
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(withPatient));
        driver.Pump();
    }
    // The month of the card and its patient.
    void GiveMonth(const CardPlan& plan = {}) {
        MonthPatient(patient);
        Give(MonthData(plan), &patient);
    }
    CQLDataPatient patient;
};

// --- The high-resolution flow buffer ---------------------------------------------------------
// Flow sessions as the device writes them (one flow byte a sample at ten a second, then the
// 12-byte header) in its ring behind the write pointer, read from a device image and joined to
// a data object as a newer download of the same device brings them.

using flow_test::Breathing;
using flow_test::FlowPlan;
using flow_test::FlowRing;

// The flow of a night's session, from its start; `minutes` -1: as long as the session.
inline FlowPlan FlowOf(const NightPlan& n, int minutes = -1) {
    FlowPlan f;
    f.year = n.year;
    f.month = n.month;
    f.day = n.day;
    f.hour = n.hour;
    f.minute = n.minute;
    f.minutes = minutes >= 0 ? minutes : n.minutes;
    return f;
}

// Gives `data` a flow buffer holding `sessions` (oldest first), as a newer download of the same
// device joined to it would: its sessions, settings and texts stay as they are.
inline bool AddFlowBuffer(gannet::CTernAutoData& data, const std::vector<FlowPlan>& sessions) {
    using namespace gannet_test;
    DeviceImage image;
    Bytes& bytes = image.bytes();
    bytes[55] = 0;  // no settings ring to read
    flow_test::AddFlowArea(bytes, kBase + kMemoryWords, sessions);

    gannet::CTernAutoData download;
    CByteArray raw;
    raw.SetSize(static_cast<INT_PTR>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), raw.GetData());
    download.SetRawData(raw);
    download.SortSessionFromDLD();
    download.SetDeviceType(data.GetDeviceType());
    download.SetSerialNumber(data.GetSerialNumber());
    download.SetDateTimeDownload(data.GetDownloadDateTime());
    const CString version = data.GetSoftwareVersion();
    const bool joined = data.ConcatenateWith(&download, 0, 1) == 0;
    data.SetSoftwareVersion(version);
    return joined;
}

// --- A year ----------------------------------------------------------------------------------
// 365 nights from 1 January 2024, 6 to 9 hours each, every third night in two sessions with a
// pause of half an hour; the settings changed at the first night of each month; pressures,
// leaks and events changing from night to night. The last night lasts 9 hours in two sessions.
inline std::vector<NightPlan> YearNights() {
    std::vector<NightPlan> nights;
    CMyOleDateTime day(2024, 1, 1, 0, 0, 0);
    for (int i = 0; i < 365; ++i, day += CMyOleDateTimeSpan(1, 0, 0, 0)) {
        const bool last = i == 364;
        const int total = last ? 540 : 360 + (i * 53) % 181;
        const bool two = last || i % 3 == 2;
        NightPlan n;
        n.year = day.GetYear();
        n.month = day.GetMonth();
        n.day = day.GetDay();
        n.hour = 22;
        n.minute = (i * 7) % 60;
        n.minutes = two ? total / 2 : total;
        n.pressure = static_cast<BYTE>(60 + (i * 23) % 100);
        n.leak = static_cast<BYTE>(10 + (i * 7) % 40);
        n.obstructive = i % 5;
        n.settingsChange = day.GetDay() == 1;
        nights.push_back(n);
        if (!two) continue;
        // The second session starts half an hour after the first one ends.
        const CMyOleDateTime second =
            CMyOleDateTime(n.year, n.month, n.day, n.hour, n.minute, 0) + CMyOleDateTimeSpan(0, 0, n.minutes + 30, 0);
        NightPlan m = n;
        m.year = second.GetYear();
        m.month = second.GetMonth();
        m.day = second.GetDay();
        m.hour = second.GetHour();
        m.minute = second.GetMinute();
        m.minutes = total - n.minutes;
        m.obstructive = (i + 2) % 5;
        m.settingsChange = false;
        nights.push_back(m);
    }
    return nights;
}

// The year as a card read gives it, with the device's 8 hours of flow: the newest 8 hours of
// the last night, its second session whole and the end of its first.
inline std::unique_ptr<gannet::CTernAutoData> YearData() {
    CardPlan plan;
    plan.nights = YearNights();
    plan.clock = {0x00, 0x30, 0x09, 0x31, 0x01, 0x12, 0x24};  // 31 December 2024 09:30:00
    plan.meterHours = 2800;
    auto data = MonthData(plan);
    const NightPlan& first = plan.nights[plan.nights.size() - 2];
    const NightPlan& second = plan.nights.back();
    FlowPlan older = FlowOf(first);
    older.samples = 8 * 36000 - second.minutes * 600;
    EXPECT_TRUE(AddFlowBuffer(*data, {older, FlowOf(second)})) << "the year's flow was not joined";
    return data;
}

}  // namespace report_test
