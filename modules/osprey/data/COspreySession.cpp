/*
 * Turns one recorded session, from the device or the card, into header fields, six
 * minute-by-minute channels and the statistics drawn from them. The parsing constructor reads the
 * header and sends each minute through AppendMinute and HistogramStep, which build up sums;
 * ProcessPercentage turns the sums into percentages and means, so it must follow the last minute.
 * Reconcile fits the per-minute event counts to the header's totals. Serialize stores the fields
 * and channels but not the statistics, so loading ends in ProcessSignals, which works them out
 * again from the channels.
 */
#include "modules/osprey/data/COspreySession.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/base/CDM.h"
#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/HourlyMeans.h"
#include "modules/kit/data/SessionRecord.h"
#include "modules/kit/data/Statistics.h"
#include "modules/osprey/data/DeviceModeBits.h"
#include "platform/core/CArchive.h"
#include "platform/core/Log.h"

namespace osprey {

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
// Two-digit years of the session header below this lie in 2000 + year.
constexpr int kYearPivot = 96;
// Each field takes a pair of bytes, so the header loop reads 72 bytes. kHeaderSize must not be
// smaller, as it is the only length tested before that loop.
constexpr std::size_t kFieldCount = 36;
constexpr std::size_t kChecksumField = 35;

// The header's one-byte fields (the low byte of their pair); the others are read whole.
bool IsLowByteField(std::size_t field) {
    return field <= 10 || field == 17 || field >= 23;
}

WORD BE16(const BYTE* p) {
    return static_cast<WORD>(p[0] << 8 | p[1]);
}

// Two 16-bit halves, the low half first.
unsigned LowHalfFirst(const BYTE* p) {
    // Each half is itself high byte first: the bytes 12 34 00 01 give 0x00011234.
    return static_cast<unsigned>(BE16(p + 2)) << 16 | BE16(p);
}

long long WholeMinutes(const COleDateTimeSpan& span) {
    // Rounding to seconds first absorbs the error of a span held as a fraction of a day: 119.99999
    // seconds count as 2 full minutes, while 119 seconds count as 1.
    return std::llround(span.GetTotalSeconds()) / 60;
}

// Adds to the low `width` bits of `value`, never beyond them (the bits above stay).
unsigned short AddWithin(unsigned short value, unsigned shift, unsigned mask, long long add) {
    const unsigned field = (value >> shift) & mask;
    // The amount to add must not be negative. With value 0x35, shift 4, mask 0x0F and 14 to add,
    // the field 3 would become 17, is held to 15, and the result is 0xF5.
    const unsigned sum = static_cast<unsigned>(std::min<long long>(mask, field + add));
    return static_cast<unsigned short>((value & ~(mask << shift)) | (sum << shift));
}

}  // namespace

COspreySession::COspreySession() {
    Clear();
}

// The base part is built by default here; the assignment in the body then copies it together with
// this class's fields.
COspreySession::COspreySession(const COspreySession& other) : CBaseSession() {
    Clear();
    *this = other;
}

// Gives the constructors a defined start: the parsing one can return early, and the fields it has
// not reached must then read as zero or empty. m_SessionSettings is not touched.
void COspreySession::Clear() {
    m_DurationHourInt = m_DurationMinuteInt = 0;
    m_RecordFormat = 0;
    m_StartBytes = {};
    m_DurationHour = m_DurationMin = m_DureeUtileHeure = m_DureeUtileMinute = 0;
    m_PressionmoyenneSeance = m_FuitemoyenneSeance = 0;
    m_NombrePauseSncObs = m_NombrePauseSncCent = m_NombreHypopneeSncObs = m_NombreHypopneeSncCent = 0;
    m_NombreRonflementSnc = m_NombreRunSnc = 0;
    m_CompteurChangeReglage = 0;
    m_PreviousSessionPointer = m_TempsEnInfo01 = m_TimeInRampe = m_1mnBlocNumber = 0;
    m_PressionCPAP = m_PressionCPAPPatient = m_ConfortPressure = m_RampDurationByte = m_MaxRampTime = 0;
    m_EnableDisableFlag = m_PressionMaxi = m_PressionMini = m_FonctionOsprey = m_ModeMemoryByte = 0;
    m_PressionMaxCmdPause = m_SpareByte = 0;
    m_NombreCycleNonValide = m_NombreCycleNormal = m_NombreCycleIntermediaire = m_NombreCycleFlowLimite = 0;
    m_SommeAllPressure = m_ComptEchToutePressSansInfo1 = m_LeakSampleCounterSnc = m_LeakSampleSumSnc = 0;
    m_PCSessionChecksum = 0;
    for (Channel* c : {&m_PressureChannel, &m_LeakChannel, &m_EventChannel, &m_FlowLimitationChannel, &m_SnoringChannel,
                       &m_UAStatusChannel})
        c->clear();
    ResetDerived();
    m_ObstructiveTotal = m_CentralTotal = 0;
    m_nLoadedVersion = -1;
}

void COspreySession::ResetDerived() {
    m_PressuresPercentage = {};
    m_AvLeakPressPerPress = {};
    m_PressuresHourPerHour = {};
    m_LeaksHourPerHour = {};
    // The minima start at 255 and the maxima at 0, so that the first byte-sized value settles
    // both. A session without minutes keeps these starting values.
    m_MinSessionPressure = m_MinSessionLeak = 255;
    m_MaxSessionPressure = m_MaxSessionLeak = 0;
    m_MinuteObstructive = m_MinuteCentral = m_MinuteRuns = m_MinuteSnoring = 0;
}

COspreySession::COspreySession(unsigned number, const BYTE* record, std::size_t length, int /*headerSize*/,
                               unsigned format, int origin) {
    Clear();
    m_nNumber = number;
    m_DataOrigin = origin == 1 ? ORIGIN_MEMORY_CARD : ORIGIN_DEVICE;
    m_RecordFormat = format;
    // Nothing of the record is read before this test. Number, origin and format are already set,
    // so a refused record can still be told apart.
    if (!record || length < kHeaderSize) {
        m_State = SESSION_INVALID_DATE;
        return;
    }

    std::array<unsigned, kFieldCount> field{};
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // The sum takes each field as it was read: a one-byte field adds its low byte only, a
        // whole field all 16 bits. The checksum field itself is left out.
        field[i] = IsLowByteField(i) ? record[2 * i + 1] : BE16(record + 2 * i);
        if (i != kChecksumField) sum += field[i];
    }
    for (std::size_t i = 0; i < 5; ++i) m_StartBytes[i] = static_cast<BYTE>(field[i]);
    m_DurationHour = static_cast<BYTE>(field[5]);
    m_DurationMin = static_cast<BYTE>(field[6]);
    m_DureeUtileHeure = static_cast<BYTE>(field[7]);
    m_DureeUtileMinute = static_cast<BYTE>(field[8]);
    m_PressionmoyenneSeance = static_cast<BYTE>(field[9]);
    m_FuitemoyenneSeance = static_cast<BYTE>(field[10]);
    m_NombrePauseSncObs = field[11];
    m_NombrePauseSncCent = field[12];
    m_NombreHypopneeSncObs = field[13];
    m_NombreHypopneeSncCent = field[14];
    m_NombreRonflementSnc = field[15];
    m_NombreRunSnc = field[16];
    m_CompteurChangeReglage = static_cast<BYTE>(field[17]);
    // Byte 36 is where field 18 begins; fields 18 and 19 together make the pointer.
    m_PreviousSessionPointer = LowHalfFirst(record + 36);
    m_TempsEnInfo01 = field[20];
    m_TimeInRampe = field[21];
    m_1mnBlocNumber = field[22];
    m_PressionCPAP = static_cast<BYTE>(field[23]);
    m_PressionCPAPPatient = static_cast<BYTE>(field[24]);
    m_ConfortPressure = static_cast<BYTE>(field[25]);
    m_RampDurationByte = static_cast<BYTE>(field[26]);
    m_MaxRampTime = static_cast<BYTE>(field[27]);
    m_EnableDisableFlag = static_cast<BYTE>(field[28]);
    m_PressionMaxi = static_cast<BYTE>(field[29]);
    m_PressionMini = static_cast<BYTE>(field[30]);
    // Only the member holds the converted mode; the checksum has already taken the byte as
    // recorded.
    m_FonctionOsprey = ModeFromDevice(static_cast<BYTE>(field[31]));
    m_ModeMemoryByte = static_cast<BYTE>(field[32]);
    m_PressionMaxCmdPause = static_cast<BYTE>(field[33]);
    m_SpareByte = static_cast<BYTE>(field[34]);
    m_SessionChecksum = static_cast<BYTE>(field[35]);

    const int day = modkit::BcdToDecimal(m_StartBytes[0]);
    const int month = modkit::BcdToDecimal(m_StartBytes[1]);
    int year = modkit::BcdToDecimal(m_StartBytes[2]);
    // With day or month 0 there is no real date and the year stays as read; otherwise 0x24 becomes
    // 24 and then 2024.
    if (day != 0 && month != 0) year = modkit::FullYear(year, kYearPivot);
    const CMyOleDateTime start(year, month, day, modkit::BcdToDecimal(m_StartBytes[3]),
                               modkit::BcdToDecimal(m_StartBytes[4]), 0);
    SetDateTime(start);
    // An invalid date is noted but parsing goes on, so header and minutes can still be looked at.
    // Further down only a session still at SESSION_NOT_CHECKED is raised to valid, so this mark is
    // not lost to a good checksum.
    if (start.GetStatus() != COleDateTime::valid) m_State = SESSION_INVALID_DATE;

    m_DurationHourInt = m_DurationHour;
    m_DurationMinuteInt = m_DurationMin;
    m_GlobalDuration.SetDateTimeSpan(0, m_DurationHour, m_DurationMin, 0);
    m_UsingDuration.SetDateTimeSpan(0, m_DureeUtileHeure, m_DureeUtileMinute, 0);
    // kMinutesPerDay is a double, so this is no integer division: 36 minutes give 0.025 day.
    m_RampDuration = CMyOleDateTimeSpan(m_TimeInRampe / kMinutesPerDay);

    // The settings object gets its own copy of the header's setting bytes. The averages and parts
    // of the export read from it and not from the fields, so both must be filled together.
    COspreySettings& s = m_SessionSettings;
    s.SetConsPressure(m_PressionCPAP);
    s.SetPatientPressure(m_PressionCPAPPatient);
    s.SetComfortPressure(m_ConfortPressure);
    s.SetRampTime(m_RampDurationByte);
    s.SetMaxRampTime(m_MaxRampTime);
    s.SetEnableDisableFlag(m_EnableDisableFlag);
    s.SetMaxPressure(m_PressionMaxi);
    s.SetMinPressure(m_PressionMini);
    s.SetModeOsprey(m_FonctionOsprey);
    s.SetOspreyMemory(m_ModeMemoryByte);
    s.SetPresMaxCmdPause(m_PressionMaxCmdPause);

    // The header's sum stands alone here; it is replaced further down only when the minutes of a
    // format 0 record have been added.
    m_PCSessionChecksum = static_cast<int>(sum);
    m_ObstructiveTotal = static_cast<int>(m_NombrePauseSncObs + m_NombreHypopneeSncObs);
    m_CentralTotal = static_cast<int>(m_NombrePauseSncCent + m_NombreHypopneeSncCent);
    if (number == 0) return;  // the session in progress, read only for its pointer

    const BYTE* minutes = record + kHeaderSize;
    if (format >= 1) {
        if (format >= 2) {
            if (length < kHeaderSize + kExtendedHeaderSize) {
                m_State = SESSION_INVALID_DATE;
                return;
            }
            const BYTE* x = record + kHeaderSize;
            m_NombreCycleNonValide = BE16(x);
            m_NombreCycleNormal = BE16(x + 2);
            m_NombreCycleIntermediaire = BE16(x + 4);
            m_NombreCycleFlowLimite = BE16(x + 6);
            m_SommeAllPressure = LowHalfFirst(x + 8);
            m_ComptEchToutePressSansInfo1 = BE16(x + 12);
            m_LeakSampleCounterSnc = BE16(x + 14);
            m_LeakSampleSumSnc = LowHalfFirst(x + 16);
            // Kept in one byte each, as the device's own mean is.
            if (m_ComptEchToutePressSansInfo1 != 0)
                m_PressionmoyenneSeance = static_cast<BYTE>(m_SommeAllPressure / m_ComptEchToutePressSansInfo1);
            // The sums replace the header's means: a pressure sum of 8190 over 100 samples gives
            // 81 by integer division, while a leak sum of 257 over 10 gives 25.7, rounded to 26.
            // Without samples the header's mean stays.
            if (m_LeakSampleCounterSnc != 0)
                m_FuitemoyenneSeance =
                    static_cast<BYTE>(CDM::Round(static_cast<double>(m_LeakSampleSumSnc) / m_LeakSampleCounterSnc));
            minutes = x + kExtendedHeaderSize;
        }
        if (m_1mnBlocNumber <= kMaxMinuteBlocks) {
            // The length tests above guarantee that the offset does not exceed the length, so the
            // unsigned subtraction cannot wrap around.
            const std::size_t offset = static_cast<std::size_t>(minutes - record);
            if (length - offset < std::size_t{m_1mnBlocNumber} * kMinuteBlockSize) {
                m_State = SESSION_INVALID_DATE;
                return;
            }
            for (unsigned i = 0; i < m_1mnBlocNumber; ++i) {
                const BYTE* b = minutes + std::size_t{i} * kMinuteBlockSize;
                short values[6];
                for (int c = 0; c < 6; ++c) values[c] = static_cast<short>(BE16(b + 2 * c));
                AppendMinute(values);
                HistogramStep(i, values[0], values[1]);
            }
        }
        // Records of format 1 and above have neither their counts reconciled nor their checksum
        // compared here, and m_State stays as it is.
        ProcessPercentage();
        return;
    }

    const bool card = origin == 1;
    // A card minute is read as one byte per channel, a device minute as two bytes per channel,
    // high byte first.
    const std::size_t blockSize = card ? kCardMinuteBlockSize : kMinuteBlockSize;
    if (length - kHeaderSize < std::size_t{m_1mnBlocNumber} * blockSize) {
        m_State = SESSION_INVALID_DATE;
        return;
    }
    for (unsigned i = 0; i < m_1mnBlocNumber; ++i) {
        const BYTE* b = minutes + std::size_t{i} * blockSize;
        short values[6];
        for (int c = 0; c < 6; ++c) {
            values[c] = card ? static_cast<short>(b[c]) : static_cast<short>(BE16(b + 2 * c));
            // A negative value is sign-extended and added modulo 2^32, so -1 lowers the sum by 1
            // and the low byte compared in the end comes out right.
            sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(values[c]));
        }
        AppendMinute(values);
        HistogramStep(i, values[0], values[1]);
    }
    // Reconcile may change the channels, but the sum has already been taken from the minutes as
    // recorded.
    Reconcile();
    // Only the low byte counts: a sum of 0x1234 leaves 0x34 to compare. A mismatch also replaces
    // an invalid-date state.
    m_PCSessionChecksum = static_cast<int>(sum & 0xFF);
    if (m_PCSessionChecksum != m_SessionChecksum)
        m_State = SESSION_BAD_CHECKSUM;
    else if (m_State == SESSION_NOT_CHECKED)
        m_State = SESSION_VALID;
    ProcessPercentage();
}

// The six channels grow together, so one index means the same minute in each of them; Reconcile
// depends on that.
void COspreySession::AppendMinute(const short values[6]) {
    m_PressureChannel.push_back(values[0]);
    m_LeakChannel.push_back(values[1]);
    m_EventChannel.push_back(values[2]);
    m_FlowLimitationChannel.push_back(values[3]);
    m_SnoringChannel.push_back(values[4]);
    m_UAStatusChannel.push_back(values[5]);
    // The low nibble counts obstructive events and the next one central events, so 0x0032 adds 2
    // and 3. Runs and snoring use the low seven bits of their values. Higher bits stay in the
    // channels but do not enter the totals.
    const auto event = static_cast<unsigned short>(values[2]);
    m_MinuteObstructive += event & 0x0F;
    m_MinuteCentral += (event >> 4) & 0x0F;
    m_MinuteRuns += static_cast<unsigned short>(values[3]) & 0x7F;
    m_MinuteSnoring += static_cast<unsigned short>(values[4]) & 0x7F;
}

// Adds to plain sums; the bin's minute count later serves as the divisor for its leak sum. The
// minute must be the index from the start of the session, because the hour is worked out from it.
void COspreySession::HistogramStep(std::size_t minute, int pressure, int leak) {
    const int bin = modkit::PressureLevel(kPressureBins, pressure);
    m_PressuresPercentage[bin] += 1;
    m_AvLeakPressPerPress[bin] += leak;
    const std::size_t hour = modkit::HourOfMinute(minute, kHourCount);
    m_PressuresHourPerHour[hour] += pressure;
    m_LeaksHourPerHour[hour] += leak;
    m_MaxSessionPressure = std::max(m_MaxSessionPressure, pressure);
    m_MinSessionPressure = std::min(m_MinSessionPressure, pressure);
    m_MaxSessionLeak = std::max(m_MaxSessionLeak, leak);
    m_MinSessionLeak = std::min(m_MinSessionLeak, leak);
}

// The header's totals are taken as right. Where the minutes hold too many events, the first minute
// gives up the surplus; where they hold too few, the last minute gets the difference. The m_Minute
// totals stay as counted before any change, since the differences are worked out from them.
void COspreySession::Reconcile() {
    bool shortfall = false;
    // Signed 64-bit copies let the differences below go negative without wrapping around.
    const long long obstructive = m_MinuteObstructive;
    const long long central = m_MinuteCentral;
    const bool any = !m_EventChannel.empty();
    if (obstructive < m_ObstructiveTotal) {
        shortfall = true;
    } else if (any) {
        m_EventChannel[0] = static_cast<short>(modkit::TakeSurplus(static_cast<unsigned short>(m_EventChannel[0]), 0,
                                                                   0x0F, obstructive, m_ObstructiveTotal));
    }
    if (central < m_CentralTotal) {
        shortfall = true;
    } else if (any) {
        m_EventChannel[0] = static_cast<short>(
            modkit::TakeSurplus(static_cast<unsigned short>(m_EventChannel[0]), 4, 0x0F, central, m_CentralTotal));
    }
    // Runs and snoring are treated alike; the flag is captured by reference so that both calls can
    // report a shortfall.
    const auto takeSeven = [&](Channel& channel, unsigned minuteTotal, unsigned headerTotal) {
        if (minuteTotal < headerTotal) {
            shortfall = true;
        } else if (!channel.empty()) {
            channel[0] = static_cast<short>(
                modkit::TakeSurplus(static_cast<unsigned short>(channel[0]), 0, 0x7F, minuteTotal, headerTotal));
        }
    };
    takeSeven(m_SnoringChannel, m_MinuteSnoring, m_NombreRonflementSnc);
    takeSeven(m_FlowLimitationChannel, m_MinuteRuns, m_NombreRunSnc);
    if (!shortfall) return;

    // The last announced minute takes what the minutes lack; with no minute announced or
    // recorded there is none (it used to be minute -1).
    if (m_1mnBlocNumber == 0 || m_1mnBlocNumber > m_EventChannel.size()) return;
    const std::size_t last = m_1mnBlocNumber - 1;
    // With 12 obstructive events in the minutes and 15 in the header, 3 are left to add: a last
    // minute of 5 becomes 8, and one of 14 stops at 15.
    const long long a = m_ObstructiveTotal - obstructive;
    const long long c = m_CentralTotal - central;
    // The two event counts are added together or not at all, so neither difference handed to
    // AddWithin is negative.
    if (a >= 0 && c >= 0) {
        // Each count stays in its own nibble: the original sum carried into the next one.
        auto event = static_cast<unsigned short>(m_EventChannel[last]);
        event = AddWithin(event, 0, 0x0F, a & 0x0F);
        event = AddWithin(event, 4, 0x0F, c & 0x0F);
        m_EventChannel[last] = static_cast<short>(event);
    }
    const long long runs = static_cast<long long>(m_NombreRunSnc) - m_MinuteRuns;
    // A negative difference means a surplus, which was dealt with in the first minute, and
    // AddWithin must not be given it.
    if (runs >= 0)
        m_FlowLimitationChannel[last] =
            static_cast<short>(AddWithin(static_cast<unsigned short>(m_FlowLimitationChannel[last]), 0, 0x7F, runs));
    const long long snoring = static_cast<long long>(m_NombreRonflementSnc) - m_MinuteSnoring;
    if (snoring >= 0)
        m_SnoringChannel[last] =
            static_cast<short>(AddWithin(static_cast<unsigned short>(m_SnoringChannel[last]), 0, 0x7F, snoring));
}

// Works in place on the sums, so it may run only once after each accumulation. Without minutes
// everything stays as reset and nothing is divided by zero.
void COspreySession::ProcessPercentage() {
    const std::size_t n = m_PressureChannel.size();
    if (n == 0) return;
    for (std::size_t k = 0; k < kPressureBinCount; ++k) {
        // Must come before MinutesToPercentages overwrites the minute counts. A leak sum of 129
        // over 4 minutes gives 32.25, rounded to 32; a bin without minutes gets 0.
        const double minutes = m_PressuresPercentage[k];
        m_AvLeakPressPerPress[k] =
            minutes == 0 ? 0 : CDM::Round(static_cast<float>(m_AvLeakPressPerPress[k]) / static_cast<float>(minutes));
    }
    modkit::MinutesToPercentages(m_PressuresPercentage, n);
    modkit::HourlySumsToMeans(m_PressuresHourPerHour, n, modkit::HourlyMean::RoundedTenths);
    modkit::HourlySumsToMeans(m_LeaksHourPerHour, n, modkit::HourlyMean::Truncated);
}

void COspreySession::ProcessSignals() {
    // Without this reset a second call would add the same minutes to sums that are already
    // percentages and means.
    ResetDerived();
    // The minutes go through the same step as when the record was parsed (signed values), so a
    // saved and loaded session gives the statistics it gave before.
    const std::size_t n = m_PressureChannel.size();
    // The pressure channel sets the number of minutes; where another channel is shorter, zero is
    // used for the lacking values.
    for (std::size_t i = 0; i < n; ++i) {
        const short values[6] = {m_PressureChannel[i],
                                 i < m_LeakChannel.size() ? m_LeakChannel[i] : short{0},
                                 i < m_EventChannel.size() ? m_EventChannel[i] : short{0},
                                 i < m_FlowLimitationChannel.size() ? m_FlowLimitationChannel[i] : short{0},
                                 i < m_SnoringChannel.size() ? m_SnoringChannel[i] : short{0},
                                 0};
        const auto event = static_cast<unsigned short>(values[2]);
        // Counted here and not through AppendMinute, which would append to the very channels being
        // read.
        m_MinuteObstructive += event & 0x0F;
        m_MinuteCentral += (event >> 4) & 0x0F;
        m_MinuteRuns += static_cast<unsigned short>(values[3]) & 0x7F;
        m_MinuteSnoring += static_cast<unsigned short>(values[4]) & 0x7F;
        HistogramStep(i, values[0], values[1]);
    }
    m_ObstructiveTotal = static_cast<int>(m_NombrePauseSncObs + m_NombreHypopneeSncObs);
    m_CentralTotal = static_cast<int>(m_NombrePauseSncCent + m_NombreHypopneeSncCent);
    // Reconcile writes at one index in all three channels, so their lengths must agree. It leaves
    // pressure and leak alone, which keeps the sums gathered above right.
    const bool whole =
        m_EventChannel.size() == n && m_FlowLimitationChannel.size() == n && m_SnoringChannel.size() == n;
    if (whole) Reconcile();
    ProcessPercentage();
}

double COspreySession::GetAveragePressure(const CMyOleDateTime& from, const CMyOleDateTime& to) const {
    const CMyOleDateTime start = GetDateTime();
    const CMyOleDateTime end = start + GetGlobalDuration();
    // A window that covers the whole session gets the header's mean, which needs no recorded
    // minutes.
    if (from <= start && to >= end) return m_PressionmoyenneSeance;
    const CMyOleDateTime lo = from > start ? from : start;
    const CMyOleDateTime hi = to < end ? to : end;
    // A session from 22:00 to 06:00 and a window from 23:00 to 00:30 give first 60 and count 90,
    // so minutes 60 to 149 are averaged. A window wholly outside the session gives a negative
    // count and so 0.
    const long long first = WholeMinutes(lo - start);
    long long count = WholeMinutes(hi - lo);
    const auto recorded = static_cast<long long>(m_PressureChannel.size());
    if (first < 0 || first >= recorded || count <= 0) return 0;
    // Fewer minutes may be recorded than the duration tells; the count is cut to what is there,
    // and the mean divides by the cut count.
    count = std::min(count, recorded - first);
    double sum = 0;
    for (long long i = first; i < first + count; ++i) sum += m_PressureChannel[static_cast<std::size_t>(i)];
    return sum / static_cast<double>(count);
}

// The copy constructor works through this operator too, so a new member has to be added to the
// list to survive either kind of copy. The statistics are copied and not worked out again.
COspreySession& COspreySession::operator=(const COspreySession& o) {
    if (this == &o) return *this;
    CBaseSession::operator=(o);
    m_StartBytes = o.m_StartBytes;
    m_DurationHourInt = o.m_DurationHour;
    m_DurationMinuteInt = o.m_DurationMin;
    m_RecordFormat = o.m_RecordFormat;
    m_DurationHour = o.m_DurationHour;
    m_DurationMin = o.m_DurationMin;
    m_DureeUtileHeure = o.m_DureeUtileHeure;
    m_DureeUtileMinute = o.m_DureeUtileMinute;
    m_PressionmoyenneSeance = o.m_PressionmoyenneSeance;
    m_FuitemoyenneSeance = o.m_FuitemoyenneSeance;
    m_NombrePauseSncObs = o.m_NombrePauseSncObs;
    m_NombrePauseSncCent = o.m_NombrePauseSncCent;
    m_NombreHypopneeSncObs = o.m_NombreHypopneeSncObs;
    m_NombreHypopneeSncCent = o.m_NombreHypopneeSncCent;
    m_NombreRonflementSnc = o.m_NombreRonflementSnc;
    m_NombreRunSnc = o.m_NombreRunSnc;
    m_CompteurChangeReglage = o.m_CompteurChangeReglage;
    m_PreviousSessionPointer = o.m_PreviousSessionPointer;
    m_TempsEnInfo01 = o.m_TempsEnInfo01;
    m_TimeInRampe = o.m_TimeInRampe;
    m_1mnBlocNumber = o.m_1mnBlocNumber;
    m_PressionCPAP = o.m_PressionCPAP;
    m_PressionCPAPPatient = o.m_PressionCPAPPatient;
    m_ConfortPressure = o.m_ConfortPressure;
    m_RampDurationByte = o.m_RampDurationByte;
    m_MaxRampTime = o.m_MaxRampTime;
    m_EnableDisableFlag = o.m_EnableDisableFlag;
    m_PressionMaxi = o.m_PressionMaxi;
    m_PressionMini = o.m_PressionMini;
    m_FonctionOsprey = o.m_FonctionOsprey;
    m_ModeMemoryByte = o.m_ModeMemoryByte;
    m_PressionMaxCmdPause = o.m_PressionMaxCmdPause;
    m_SpareByte = o.m_SpareByte;
    m_SessionChecksum = o.m_SessionChecksum;
    m_PCSessionChecksum = o.m_PCSessionChecksum;
    m_NombreCycleNonValide = o.m_NombreCycleNonValide;
    m_NombreCycleNormal = o.m_NombreCycleNormal;
    m_NombreCycleIntermediaire = o.m_NombreCycleIntermediaire;
    m_NombreCycleFlowLimite = o.m_NombreCycleFlowLimite;
    m_SommeAllPressure = o.m_SommeAllPressure;
    m_ComptEchToutePressSansInfo1 = o.m_ComptEchToutePressSansInfo1;
    m_LeakSampleCounterSnc = o.m_LeakSampleCounterSnc;
    m_LeakSampleSumSnc = o.m_LeakSampleSumSnc;
    m_PressureChannel = o.m_PressureChannel;
    m_LeakChannel = o.m_LeakChannel;
    m_EventChannel = o.m_EventChannel;
    m_FlowLimitationChannel = o.m_FlowLimitationChannel;
    m_SnoringChannel = o.m_SnoringChannel;
    m_UAStatusChannel = o.m_UAStatusChannel;
    m_SessionSettings = o.m_SessionSettings;
    m_PressuresPercentage = o.m_PressuresPercentage;
    m_AvLeakPressPerPress = o.m_AvLeakPressPerPress;
    m_PressuresHourPerHour = o.m_PressuresHourPerHour;
    m_LeaksHourPerHour = o.m_LeaksHourPerHour;
    m_MaxSessionPressure = o.m_MaxSessionPressure;
    m_MinSessionPressure = o.m_MinSessionPressure;
    m_MaxSessionLeak = o.m_MaxSessionLeak;
    m_MinSessionLeak = o.m_MinSessionLeak;
    m_ObstructiveTotal = o.m_ObstructiveTotal;
    m_CentralTotal = o.m_CentralTotal;
    m_MinuteObstructive = o.m_MinuteObstructive;
    m_MinuteCentral = o.m_MinuteCentral;
    m_MinuteRuns = o.m_MinuteRuns;
    m_MinuteSnoring = o.m_MinuteSnoring;
    return *this;
}

// Beyond the base's own test, this compares header fields and settings. Channels, checksums and
// statistics are left out here, so a difference in the minutes alone is not noticed by this
// class's part.
bool COspreySession::operator!=(const COspreySession& o) const {
    if (CBaseSession::operator!=(o)) return true;
    return m_StartBytes != o.m_StartBytes || m_DurationHour != o.m_DurationHour || m_DurationMin != o.m_DurationMin ||
           m_DureeUtileHeure != o.m_DureeUtileHeure || m_DureeUtileMinute != o.m_DureeUtileMinute ||
           m_PressionmoyenneSeance != o.m_PressionmoyenneSeance || m_FuitemoyenneSeance != o.m_FuitemoyenneSeance ||
           m_NombrePauseSncObs != o.m_NombrePauseSncObs || m_NombrePauseSncCent != o.m_NombrePauseSncCent ||
           m_NombreHypopneeSncObs != o.m_NombreHypopneeSncObs || m_NombreHypopneeSncCent != o.m_NombreHypopneeSncCent ||
           m_NombreRonflementSnc != o.m_NombreRonflementSnc || m_NombreRunSnc != o.m_NombreRunSnc ||
           m_CompteurChangeReglage != o.m_CompteurChangeReglage ||
           m_PreviousSessionPointer != o.m_PreviousSessionPointer || m_TempsEnInfo01 != o.m_TempsEnInfo01 ||
           m_TimeInRampe != o.m_TimeInRampe || m_1mnBlocNumber != o.m_1mnBlocNumber ||
           m_ConfortPressure != o.m_ConfortPressure || m_EnableDisableFlag != o.m_EnableDisableFlag ||
           m_FonctionOsprey != o.m_FonctionOsprey || m_SpareByte != o.m_SpareByte ||
           m_PressionMaxCmdPause != o.m_PressionMaxCmdPause || m_ModeMemoryByte != o.m_ModeMemoryByte ||
           m_PressionCPAP != o.m_PressionCPAP || m_PressionCPAPPatient != o.m_PressionCPAPPatient ||
           m_PressionMaxi != o.m_PressionMaxi || m_PressionMini != o.m_PressionMini ||
           m_RampDurationByte != o.m_RampDurationByte || m_MaxRampTime != o.m_MaxRampTime ||
           m_SessionSettings != o.m_SessionSettings;
}

bool COspreySession::operator<(const COspreySession& other) const {
    return modkit::StartsBefore(*this, other);
}

bool COspreySession::operator>(const COspreySession& other) const {
    return modkit::StartsAfter(*this, other);
}

void COspreySession::Serialize(CArchive& ar) {
    platform::Log(platform::LogLevel::Debug) << " COspreySession::Serialize";
    CBaseSession::Serialize(ar);
    // One array gives the order for both writing and reading, so the two cannot disagree.
    Channel* channels[] = {&m_PressureChannel,       &m_LeakChannel,    &m_EventChannel,
                           &m_FlowLimitationChannel, &m_SnoringChannel, &m_UAStatusChannel};
    if (ar.IsStoring()) {
        // The fields follow without tags, so the loading part must take them in the same order and
        // with the same types. A change of layout needs a new version number.
        ar << m_nOutClassVersion;
        ar << static_cast<int>(m_DurationHourInt) << static_cast<int>(m_DurationMinuteInt)
           << static_cast<int>(m_RecordFormat) << m_PCSessionChecksum;
        for (const Channel* c : channels) {
            ar << static_cast<int>(c->size());
            for (short v : *c) ar << v;
        }
        m_SessionSettings.Serialize(ar);
        for (BYTE b : m_StartBytes) ar << b;
        ar << m_DurationHour << m_DurationMin << m_DureeUtileHeure << m_DureeUtileMinute << m_PressionmoyenneSeance
           << m_FuitemoyenneSeance;
        ar << m_NombrePauseSncObs << m_NombrePauseSncCent << m_NombreHypopneeSncObs << m_NombreHypopneeSncCent
           << m_NombreRonflementSnc << m_NombreRunSnc;
        ar << m_CompteurChangeReglage << m_PreviousSessionPointer << m_TempsEnInfo01 << m_TimeInRampe
           << m_1mnBlocNumber;
        ar << m_ConfortPressure << m_EnableDisableFlag << m_FonctionOsprey << m_PressionMaxCmdPause << m_ModeMemoryByte
           << m_SpareByte << m_PressionCPAP << m_PressionCPAPPatient << m_PressionMaxi << m_PressionMini
           << m_RampDurationByte << m_MaxRampTime << m_SessionChecksum;
        return;
    }
    // Settings records of the oldest layout, which the data object reads on.
    if (__SettingsIsSerialized()) return;
    // A base layout this class does not know would leave the fields below out of place.
    if (m_nClassVersion == 0) AfxThrowArchiveException(CArchiveException::badSchema);
    int version = 0;
    ar >> version;
    if (version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    const int loadedVersion = version;
    int hours = 0, minutes = 0, format = 0;
    ar >> hours >> minutes >> format >> m_PCSessionChecksum;
    m_DurationHourInt = static_cast<unsigned>(hours);
    m_DurationMinuteInt = static_cast<unsigned>(minutes);
    m_RecordFormat = static_cast<unsigned>(format);
    for (Channel* c : channels) {
        int count = 0;
        ar >> count;
        // Refused explicitly, since the loop would take a negative count for an empty channel and
        // hide that the stream is out of place.
        if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        c->clear();
        for (int i = 0; i < count; ++i) {
            short v = 0;
            ar >> v;
            c->push_back(v);
        }
    }
    m_SessionSettings.Serialize(ar);
    for (BYTE& b : m_StartBytes) ar >> b;
    ar >> m_DurationHour >> m_DurationMin >> m_DureeUtileHeure >> m_DureeUtileMinute >> m_PressionmoyenneSeance >>
        m_FuitemoyenneSeance;
    ar >> m_NombrePauseSncObs >> m_NombrePauseSncCent >> m_NombreHypopneeSncObs >> m_NombreHypopneeSncCent >>
        m_NombreRonflementSnc >> m_NombreRunSnc;
    ar >> m_CompteurChangeReglage >> m_PreviousSessionPointer >> m_TempsEnInfo01 >> m_TimeInRampe >> m_1mnBlocNumber;
    ar >> m_ConfortPressure >> m_EnableDisableFlag >> m_FonctionOsprey >> m_PressionMaxCmdPause >> m_ModeMemoryByte >>
        m_SpareByte >> m_PressionCPAP >> m_PressionCPAPPatient >> m_PressionMaxi >> m_PressionMini >>
        m_RampDurationByte >> m_MaxRampTime >> m_SessionChecksum;
    // These counters are not stored, so a loaded session has none. The means worked out from them
    // were stored as bytes and remain.
    m_NombreCycleNonValide = m_NombreCycleNormal = m_NombreCycleIntermediaire = m_NombreCycleFlowLimite = 0;
    m_SommeAllPressure = m_ComptEchToutePressSansInfo1 = m_LeakSampleCounterSnc = m_LeakSampleSumSnc = 0;
    m_nLoadedVersion = loadedVersion;
    // Comes last, as it needs the channels, the header's event counts and the block count read
    // above.
    ProcessSignals();
}

}  // namespace osprey
