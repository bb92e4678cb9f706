/*
 * Decodes the raw bytes of one session into header values, the settings in force, minute records
 * and the figures derived from them. The parsing constructor drives the work: ParseHeader, then
 * ParseExtendedHeader for versions above 1, then ParseMinuteRecords, and ProcessPercentage last,
 * all filling the shared m_v. The order matters, because the minute records use the start time,
 * the usage duration and the leak coefficients of the settings that the header has filled.
 * ProcessPercentage turns sums into means in place, so it may run only once per parse. A buffer
 * that is too short ends the parse early with the bad-checksum state, leaving what was already
 * decoded.
 */
#include "modules/gannet/data/CTernAutoSession.h"

#include <algorithm>

#include "common/base/CDM.h"
#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/HourlyMeans.h"
#include "modules/kit/data/SessionRecord.h"

namespace gannet {

namespace {

// Two-digit years from 96 on are of the 1900s.
constexpr int kYearPivot = 96;
// Where the minute records start: after the header, then four bytes, then the extended header
// and four more bytes.
constexpr std::size_t kRecordsStartV0 = 76;
constexpr std::size_t kRecordsStartV1 = 80;
// The extended header occupies bytes 76 to 95, so with the four bytes that follow it the records
// begin at 100.
constexpr std::size_t kRecordsStartV2 = 100;

// Reads a big-endian 16-bit value: bytes 0x01 0x2C give 300. There is no bounds check here, so the
// caller must have checked the length first.
UINT Word(const BYTE* q, std::size_t i) {
    return static_cast<UINT>(q[i]) << 8 | q[i + 1];
}

// Two big-endian 16-bit halves, the low half first.
DWORD LowHalfFirst(const BYTE* q, std::size_t i) {
    // Bytes 00 02 00 01 give 0x00010002, that is 65538: the first pair is the low half, the second
    // the high half. Each byte is widened before the shift so that the top one does not overflow a
    // signed int.
    return static_cast<DWORD>(q[i + 2]) << 24 | static_cast<DWORD>(q[i + 3]) << 16 | static_cast<DWORD>(q[i]) << 8 |
           q[i + 1];
}

// All versions above 1 share one layout.
std::size_t RecordsStart(unsigned long version) {
    if (version == 0) return kRecordsStartV0;
    if (version == 1) return kRecordsStartV1;
    return kRecordsStartV2;
}

}  // namespace

CTernAutoSession::CTernAutoSession() = default;

CTernAutoSession::CTernAutoSession(const int& number, const BYTE* data, const int& size, const unsigned long& version,
                                   int origin) {
    SetNumber(static_cast<unsigned int>(number));
    SetDataOrigin(origin == 1 ? ORIGIN_MEMORY_CARD : ORIGIN_DEVICE);
    m_v.RecordVersion = version;
    // A null pointer or a size of zero or less becomes length 0, which ParseHeader refuses before
    // it reads anything.
    const std::size_t length = data && size > 0 ? static_cast<std::size_t>(size) : 0;

    // A buffer shorter than its header announces is a broken session, never a read past its end.
    if (!ParseHeader(data, length)) {
        SetState(SESSION_BAD_CHECKSUM);
        return;
    }
    // Session number 0 keeps its header values only: no minute records are read and the checksum
    // is not compared.
    if (GetNumber() == 0) return;
    if (version > 1 && !ParseExtendedHeader(data, length)) {
        SetState(SESSION_BAD_CHECKSUM);
        return;
    }
    const std::size_t start = RecordsStart(version);
    const std::size_t count = m_v.MinuteBlocNumber;
    // With no minutes announced the buffer may end before the place where records would start.
    if (count > 0) {
        // The first test keeps the unsigned subtraction from wrapping round. Ten records of
        // version 0 need 76 + 60 = 136 bytes; with 135, 59 / 6 gives 9, fewer than 10, and the
        // session is refused.
        if (length < start || (length - start) / kMinuteRecordSize < count) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        ParseMinuteRecords(data + start, count);
    }
    // Only version 0 is checked against the device's checksum; other versions keep the state they
    // have. The sum is cut to its low byte first, because the device stores a single byte. A match
    // promotes only a session not yet checked, so an invalid-date state survives it, while a
    // mismatch replaces any state.
    if (version == 0) {
        m_v.PCSessionChecksum &= 0xFF;
        if (m_v.PCSessionChecksum != m_v.SessionChecksum)
            SetState(SESSION_BAD_CHECKSUM);
        else if (GetState() == SESSION_NOT_CHECKED)
            SetState(SESSION_VALID);
    }
    ProcessPercentage();
}

// A copy made this way has a checksum byte of 0, since CopyFrom keeps the target's own byte and a
// new object starts at 0.
CTernAutoSession::CTernAutoSession(const CTernAutoSession& other) : CTernBaseSession(other) {
    CopyFrom(other);
}

CTernAutoSession& CTernAutoSession::operator=(const CTernAutoSession& other) {
    if (this == &other) return *this;
    CTernBaseSession::operator=(other);
    CopyFrom(other);
    return *this;
}

void CTernAutoSession::CopyFrom(const CTernAutoSession& other) {
    // Saved and put back around the assignment of the whole structure, so that a value added to
    // Values is copied without further work here.
    const BYTE checksum = m_v.SessionChecksum;
    m_v = other.m_v;
    m_v.SessionChecksum = checksum;
    m_SessionSettings = other.m_SessionSettings;
}

// Most values sit in big-endian 16-bit slots, and one-byte values are taken from the low byte of
// theirs, hence the odd offsets. The length is checked once at the top, which covers every fixed
// offset below.
bool CTernAutoSession::ParseHeader(const BYTE* q, std::size_t size) {
    if (size < kHeaderSize) return false;

    // The five date bytes come from offsets 1, 3, 5, 7 and 9, and are kept undecoded for
    // GetRawDate and the comparison.
    for (std::size_t i = 0; i < m_v.RawDate.size(); ++i) m_v.RawDate[i] = q[1 + 2 * i];
    const int day = modkit::BcdToDecimal(m_v.RawDate[0]);
    const int month = modkit::BcdToDecimal(m_v.RawDate[1]);
    int year = modkit::BcdToDecimal(m_v.RawDate[2]);
    const int hour = modkit::BcdToDecimal(m_v.RawDate[3]);
    const int minute = modkit::BcdToDecimal(m_v.RawDate[4]);
    // The century is added only when day and month are both set; otherwise the year stays as its
    // two digits.
    if (month != 0 && day != 0) year = modkit::FullYear(year, kYearPivot);
    const CMyOleDateTime start(year, month, day, hour, minute, 0);
    SetDateTime(start);
    // A bad date marks the session but does not stop the parse, so the durations and counters are
    // still available.
    if (start.GetStatus() != COleDateTime::valid) SetState(SESSION_INVALID_DATE);

    m_v.DurationHour = q[11];
    m_v.DurationMin = q[13];
    m_v.DureeUtileHeure = q[15];
    m_v.DureeUtileMinute = q[17];
    SetGlobalDuration(CMyOleDateTimeSpan(0, m_v.DurationHour, m_v.DurationMin, 0));
    SetUsingDuration(CMyOleDateTimeSpan(0, m_v.DureeUtileHeure, m_v.DureeUtileMinute, 0));
    m_v.PressionmoyenneSeance = q[19];
    m_v.FuitemoyenneSeance = q[21];
    m_v.NombrePauseSncObs = Word(q, 22);
    m_v.NombrePauseSncCent = Word(q, 24);
    m_v.NombreHypopneeSncObs = Word(q, 26);
    m_v.NombreHypopneeSncCent = Word(q, 28);
    m_v.NombreRonflementSnc = Word(q, 30);
    m_v.NombreRunSnc = Word(q, 32);
    m_v.CompteurChangeReglage = q[35];
    m_v.PreviousSessionPointer = LowHalfFirst(q, 36);
    m_v.TempsEnInfo01 = Word(q, 40);
    m_v.TimeInRampe = Word(q, 42);
    // The header gives this time in whole minutes, which go into the span's minute place.
    SetRampDuration(CMyOleDateTimeSpan(0, 0, static_cast<int>(m_v.TimeInRampe), 0));
    m_v.MinuteBlocNumber = Word(q, 44);
    m_v.SecondInApneaCounter = Word(q, 46);
    m_v.SecondInHypopneaCounter = Word(q, 48);

    m_v.PressionCPAP = q[51];
    m_v.PressionCPAPPatient = q[53];
    m_v.ConfortPressure = q[55];
    m_v.RampDuration = q[57];
    m_v.MaxRampTime = q[59];
    m_v.EnableDisableFlag = q[61];
    m_v.PressionMaxi = q[63];
    m_v.PressionMini = q[65];
    // The device's bit layout is converted here, once; everything after this line sees the host
    // layout.
    m_v.FonctionOsprey = static_cast<BYTE>(CTernAutoSettings::AnalyzeModeOspreyFromDevice(q[67]));
    m_v.MemoireOsprey = q[69];
    m_v.PressionMaxCmdPause = q[71];
    m_v.CalibrationByte = q[73];

    CTernAutoSettings& s = m_SessionSettings;
    s.SetConsPressure(m_v.PressionCPAP);
    s.SetPatientPressure(m_v.PressionCPAPPatient);
    s.SetComfortPressure(m_v.ConfortPressure);
    s.SetRampTime(m_v.RampDuration);
    s.SetMaxRampTime(m_v.MaxRampTime);
    s.SetEnableDisableFlag(m_v.EnableDisableFlag);
    s.SetMaxPressure(m_v.PressionMaxi);
    s.SetMinPressure(m_v.PressionMini);
    // The mode is already converted, so false asks for masking only. A second conversion would
    // swap bits 0x04 and 0x10 back.
    s.SetModeOsprey(m_v.FonctionOsprey, false);
    s.SetOspreyMemory(m_v.MemoireOsprey, false);
    s.SetPresMaxCmdPause(m_v.PressionMaxCmdPause);
    s.SetCalibrationFlag(m_v.CalibrationByte);

    // Adds the 37 words of bytes 0 to 73; byte 74 and the checksum itself at 75 stay out. For
    // version 0, ParseMinuteRecords goes on adding to the same sum.
    for (std::size_t i = 0; i < 74; i += 2) m_v.PCSessionChecksum += Word(q, i);
    m_v.SessionChecksum = q[75];

    m_v.AH_OBSNumber = m_v.NombrePauseSncObs + m_v.NombreHypopneeSncObs;
    m_v.AH_CNTNumber = m_v.NombrePauseSncCent + m_v.NombreHypopneeSncCent;
    m_v.AHNumber = m_v.AH_OBSNumber + m_v.AH_CNTNumber;
    const double hours = UsageHours();
    // Without usage time the indices stay 0 instead of being divided by zero. With 7 h 30 min of
    // use, 15 apneas give an index of 2.
    if (hours > 0) {
        m_v.ApneasOBSIndex = m_v.NombrePauseSncObs / hours;
        m_v.ApneasCAIndex = m_v.NombrePauseSncCent / hours;
        m_v.HypopneasOBSIndex = m_v.NombreHypopneeSncObs / hours;
        m_v.HypopneasCAIndex = m_v.NombreHypopneeSncCent / hours;
        m_v.SnoringsIndex = m_v.NombreRonflementSnc / hours;
        m_v.RunsIndex = m_v.NombreRunSnc / hours;
        m_v.IAH_OBS = m_v.AH_OBSNumber / hours;
        m_v.IAH_CNT = m_v.AH_CNTNumber / hours;
        m_v.IAH = m_v.AHNumber / hours;
    }
    return true;
}

bool CTernAutoSession::ParseExtendedHeader(const BYTE* q, std::size_t size) {
    // Checks bytes up to 95 only; the constructor checks the space for the minute records
    // separately.
    if (size < kHeaderSize + kExtendedHeaderSize) return false;
    m_v.NombreCycleNonValide = Word(q, 76);
    m_v.NombreCycleNormal = Word(q, 78);
    m_v.NombreCycleIntermediaire = Word(q, 80);
    m_v.NombreCycleFlowLimite = Word(q, 82);
    m_v.SommeAllPressure = LowHalfFirst(q, 84);
    m_v.ComptEchToutePressSansInfo1 = Word(q, 88);
    m_v.LeakSampleCounterSnc = Word(q, 90);
    m_v.LeakSampleSumSnc = LowHalfFirst(q, 92);
    // The sample sums give finer means than the header's bytes; a mean above 255 is cut to its
    // byte, as the header would hold it.
    if (m_v.ComptEchToutePressSansInfo1 != 0)
        m_v.PressionmoyenneSeance = static_cast<BYTE>(m_v.SommeAllPressure / m_v.ComptEchToutePressSansInfo1);
    // A counter of 0 leaves the header's mean in place. The pressure mean above is an integer
    // division that drops the fraction (1999 / 20 gives 99), whereas the leak is divided as a
    // double and then rounded.
    if (m_v.LeakSampleCounterSnc != 0)
        m_v.FuitemoyenneSeance = static_cast<BYTE>(
            CDM::Round(static_cast<double>(m_v.LeakSampleSumSnc) / static_cast<double>(m_v.LeakSampleCounterSnc)));
    return true;
}

// The caller must have made sure that count whole records are readable. Per-level and per-hour
// entries are left as plain sums here, for ProcessPercentage to convert.
void CTernAutoSession::ParseMinuteRecords(const BYTE* records, std::size_t count) {
    const int coefficientA = m_SessionSettings.GetCoefficient_A_fuite();
    const int coefficientB = m_SessionSettings.GetCoefficient_B_fuite();
    const CMyOleDateTime start = GetDateTime();
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* b = records + i * kMinuteRecordSize;
        if (m_v.RecordVersion == 0) m_v.PCSessionChecksum += b[0] + b[1] + b[2] + b[3] + b[4] + b[5];
        // Integer arithmetic, so the limit is truncated: pressure 100 with coefficients A = 10 and
        // B = 20 gives (1000 + 2000) / 60 = 50.
        const int leakLimit = (b[0] * coefficientA + coefficientB * 100) / 60;
        m_v.Pressure.push_back(b[0]);
        m_v.Leak.push_back(b[1]);
        m_v.Apnea.push_back(b[2]);
        m_v.Run.push_back(b[3]);
        m_v.Snoring.push_back(b[4]);
        m_v.Status.push_back(b[5]);
        m_v.LeakLimit.push_back(static_cast<WORD>(leakLimit));

        // One byte holds both counts: 0x21 means 1 obstructive and 2 central events.
        const UINT obstructive = b[2] & 0x0F;
        const UINT central = b[2] >> 4;
        // Bit 7 of the snoring and run bytes is a flag, not part of the count, and must be masked
        // off before adding.
        const UINT snoring = b[4] & 0x7F;
        const UINT runs = b[3] & 0x7F;
        const auto level = static_cast<std::size_t>(modkit::PressureLevel(kPressureLevels, b[0]));
        m_v.TimePerLevel[level] += 1;
        m_v.LeakPerLevel[level] += b[1];
        m_v.EventsPerLevel[0][level] += obstructive;
        m_v.EventsPerLevel[1][level] += central;
        m_v.EventsPerLevel[2][level] += snoring;
        m_v.EventsPerLevel[3][level] += runs;
        // Minutes in ramp stay out of the counts per hour of use.
        if ((b[4] & 0x80) == 0) {
            // Only these totals leave out ramp minutes; the per-level tables above have already
            // counted them.
            m_v.AH_OBSNumber_HR += obstructive;
            m_v.AH_CNTNumber_HR += central;
            m_v.RFL_HR += snoring;
            m_v.Run_HR += runs;
        }
        // The change is dated at the end of its minute: with a start at 22:00, the first record
        // gives 22:01.
        if (b[3] & 0x80) m_v.DatesChangeSettings.Add(start + CMyOleDateTimeSpan(0, 0, static_cast<int>(i + 1), 0));
        const std::size_t hour = modkit::HourOfMinute(i, kHourCount);
        m_v.PressurePerHour[hour] += b[0];
        m_v.LeakPerHour[hour] += b[1];
        m_v.MaxSessionPressure = std::max<int>(m_v.MaxSessionPressure, b[0]);
        m_v.MinSessionPressure = std::min<int>(m_v.MinSessionPressure, b[0]);
        m_v.MaxSessionLeak = std::max<int>(m_v.MaxSessionLeak, b[1]);
        m_v.MinSessionLeak = std::min<int>(m_v.MinSessionLeak, b[1]);
        // A leak exactly at the limit is not an overrun.
        if (b[1] > leakLimit) ++m_v.LeakOverflowCount;
    }
    m_v.AHNumber_HR = m_v.AH_OBSNumber_HR + m_v.AH_CNTNumber_HR;
    const double hours = UsageHours();
    if (hours > 0) {
        m_v.SnoringsIndex_HR = m_v.RFL_HR / hours;
        m_v.RunsIndex_HR = m_v.Run_HR / hours;
        m_v.IAH_OBS_HR = m_v.AH_OBSNumber_HR / hours;
        m_v.IAH_CNT_HR = m_v.AH_CNTNumber_HR / hours;
        m_v.IAH_HR = m_v.AHNumber_HR / hours;
    }
}

void CTernAutoSession::ProcessPercentage() {
    const std::size_t minutes = m_v.Pressure.size();
    // No records means nothing to average, and the helpers are never given a zero minute count.
    if (minutes == 0) return;
    // Must come before the next call: it divides the leak sums by the minutes per level, which
    // that call overwrites with percentages.
    modkit::SumsToMeans(m_v.LeakPerLevel, m_v.TimePerLevel);
    modkit::MinutesToPercentages(m_v.TimePerLevel, minutes);
    modkit::HourlySumsToMeans(m_v.PressurePerHour, minutes, modkit::HourlyMean::RoundedTenths);
    modkit::HourlySumsToMeans(m_v.LeakPerHour, minutes, modkit::HourlyMean::Truncated);
}

double CTernAutoSession::UsageHours() const {
    // The span converts to a number of days, so 0.3125 becomes 7.5 hours.
    return static_cast<double>(GetUsingDuration()) * 24;
}

// Compares header values and the settings. The minute arrays, the extended header's counters, the
// record version and the checksum are not compared here, so a copy still equals its source
// although its checksum byte differs.
bool CTernAutoSession::operator==(const CTernAutoSession& o) const {
    const Values& a = m_v;
    const Values& b = o.m_v;
    return CTernBaseSession::operator==(o) && a.RawDate == b.RawDate && a.DurationHour == b.DurationHour &&
           a.DurationMin == b.DurationMin && a.DureeUtileMinute == b.DureeUtileMinute &&
           a.PressionmoyenneSeance == b.PressionmoyenneSeance && a.FuitemoyenneSeance == b.FuitemoyenneSeance &&
           a.NombrePauseSncObs == b.NombrePauseSncObs && a.NombrePauseSncCent == b.NombrePauseSncCent &&
           a.NombreHypopneeSncObs == b.NombreHypopneeSncObs && a.NombreHypopneeSncCent == b.NombreHypopneeSncCent &&
           a.NombreRonflementSnc == b.NombreRonflementSnc && a.NombreRunSnc == b.NombreRunSnc &&
           a.CompteurChangeReglage == b.CompteurChangeReglage && a.PreviousSessionPointer == b.PreviousSessionPointer &&
           a.TempsEnInfo01 == b.TempsEnInfo01 && a.TimeInRampe == b.TimeInRampe &&
           a.MinuteBlocNumber == b.MinuteBlocNumber && a.SecondInApneaCounter == b.SecondInApneaCounter &&
           a.SecondInHypopneaCounter == b.SecondInHypopneaCounter && a.PressionCPAP == b.PressionCPAP &&
           a.PressionCPAPPatient == b.PressionCPAPPatient && a.ConfortPressure == b.ConfortPressure &&
           a.RampDuration == b.RampDuration && a.MaxRampTime == b.MaxRampTime &&
           a.EnableDisableFlag == b.EnableDisableFlag && a.PressionMaxi == b.PressionMaxi &&
           a.PressionMini == b.PressionMini && a.FonctionOsprey == b.FonctionOsprey &&
           a.MemoireOsprey == b.MemoireOsprey && a.PressionMaxCmdPause == b.PressionMaxCmdPause &&
           a.CalibrationByte == b.CalibrationByte && !(m_SessionSettings != o.m_SessionSettings);
}

bool CTernAutoSession::operator<(const CTernAutoSession& other) const {
    return modkit::StartsBefore(*this, other);
}

bool CTernAutoSession::operator>(const CTernAutoSession& other) const {
    return modkit::StartsAfter(*this, other);
}

double CTernAutoSession::GetAveragePressure(CMyOleDateTime from, CMyOleDateTime to) const {
    const CMyOleDateTime start = GetDateTime();
    const CMyOleDateTime end = start + GetGlobalDuration();
    // Uses the stored mean, which also works for a session without minute records.
    if (from <= start && to >= end) return m_v.PressionmoyenneSeance;
    const CMyOleDateTime a = from > start ? from : start;
    const CMyOleDateTime b = to < end ? to : end;
    const double first = (a - start).GetTotalMinutes();
    const double count = (b - a).GetTotalMinutes();
    // A window wholly before or after the session has its clipped end before its clipped start, so
    // the count is negative and the result 0.
    if (count <= 0 || first < 0) return 0;
    // A global duration longer than the minute records covers minutes that were not recorded:
    // the mean is taken over the recorded ones only.
    const std::size_t begin = static_cast<std::size_t>(first);
    // Record i stands for minute i of the session, and fractions of minutes are dropped. A window
    // from minute 30.5 to minute 41 gives begin 30 and a count of 10, so records 30 to 39 are
    // averaged.
    const std::size_t stop = std::min(m_v.Pressure.size(), begin + static_cast<std::size_t>(count));
    if (begin >= stop) return 0;
    double sum = 0;
    for (std::size_t i = begin; i < stop; ++i) sum += m_v.Pressure[i];
    return sum / static_cast<double>(stop - begin);
}

UINT CTernAutoSession::GetIndexByPressLevel(const UINT& row, const UINT& step) const {
    // Both arguments are unsigned, so testing the upper bounds is enough.
    if (row >= kEventRowCount || step >= kPressureLevelCount) return 0;
    return m_v.EventsPerLevel[row][step];
}

}  // namespace gannet
