#include "modules/petrel/data/CTernBilSession.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"
#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/HourlyMeans.h"
#include "modules/kit/data/SessionRecord.h"

namespace petrel {

namespace {

// Two-digit years from 96 on are of the 1900s.
constexpr int kYearPivot = 96;

UINT Word(const BYTE* q, std::size_t i) {
    return static_cast<UINT>(q[i]) << 8 | q[i + 1];
}

// Two big-endian 16-bit words, the low-order word first.
UINT LowWordFirst(const BYTE* q, std::size_t i) {
    return Word(q, i + 2) << 16 | Word(q, i);
}

// A mean of the running sums that replaces one of the header's bytes, rounded half up when asked
// (the sums are never negative). One above what the byte holds stays at its largest value rather
// than wrapping round to a small one; the rounding is done in floating point, as sums from a
// damaged record can lie beyond what an int holds.
BYTE ByteMean(double mean, bool rounded) {
    const double value = rounded ? std::floor(mean + 0.5) : std::floor(mean);
    return static_cast<BYTE>(std::clamp(value, 0.0, 255.0));
}

// Reads the header's fields in order and keeps their running sum, the device's checksum.
class HeaderReader {
public:
    explicit HeaderReader(const BYTE* q) : m_q(q) {}
    // A one-byte field, in the low byte of its word.
    BYTE Byte(std::size_t offset) {
        const BYTE b = m_q[offset + 1];
        m_sum += b;
        return b;
    }
    UINT Word16(std::size_t offset) {
        const UINT w = Word(m_q, offset);
        m_sum += w;
        return w;
    }
    UINT Word32(std::size_t offset) { return Word16(offset) | Word16(offset + 2) << 16; }
    UINT Sum() const { return m_sum; }

private:
    const BYTE* m_q;
    UINT m_sum = 0;
};

}  // namespace

CTernBilSession::CTernBilSession() {
    Clear();
}

CTernBilSession::CTernBilSession(const int& number, const BYTE* data, const int& size, const void*,
                                 const unsigned long& currentSessionLength, int cardFlag) {
    Clear();
    SetNumber(static_cast<unsigned int>(number));
    SetDataOrigin(cardFlag == 1 ? ORIGIN_MEMORY_CARD : ORIGIN_DEVICE);
    m_v.CurrentSessionLength = static_cast<UINT>(currentSessionLength);
    const std::size_t length = data && size > 0 ? static_cast<std::size_t>(size) : 0;

    // A buffer shorter than its header announces is a broken session, never a read past its end.
    if (!ParseHeader(data, length)) {
        SetState(SESSION_BAD_CHECKSUM);
        return;
    }
    if (GetNumber() == 0) return;
    std::size_t start = kHeaderSize;
    if (m_v.CurrentSessionLength > 1) {
        if (!ParseRunningSums(data, length)) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        start += kRunningSumsSize;
    }
    const std::size_t count = m_v.MinuteBlocNumber;
    if (count > 0) {
        if (length < start || (length - start) / kBlockSize < count) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        ParseBlocks(data + start, count);
    }
    // Only a stored session carries a checksum; the one being recorded has none yet.
    if (m_v.CurrentSessionLength == 0) {
        m_v.PCSessionChecksum &= 0xFF;
        if (m_v.PCSessionChecksum != m_v.SessionChecksum)
            SetState(SESSION_BAD_CHECKSUM);
        else if (GetState() == SESSION_NOT_CHECKED)
            SetState(SESSION_VALID);
    }
    ProcessPercentage();
}

CTernBilSession::CTernBilSession(const CTernBilSession& other)
    : CTernBaseSession(other), m_v(other.m_v), m_SessionSettings(other.m_SessionSettings) {}

CTernBilSession& CTernBilSession::operator=(const CTernBilSession& other) {
    if (this == &other) return *this;
    CTernBaseSession::operator=(other);
    m_v = other.m_v;
    m_SessionSettings = other.m_SessionSettings;
    return *this;
}

void CTernBilSession::Clear() {
    m_v = Values{};
}

bool CTernBilSession::ParseHeader(const BYTE* q, std::size_t size) {
    if (size < kHeaderSize) return false;
    HeaderReader r(q);

    const BYTE day = r.Byte(0x00);
    const BYTE month = r.Byte(0x02);
    const BYTE year = r.Byte(0x04);
    const BYTE hour = r.Byte(0x06);
    const BYTE minute = r.Byte(0x08);
    m_v.Day = static_cast<BYTE>(modkit::BcdToDecimal(day));
    m_v.Month = static_cast<BYTE>(modkit::BcdToDecimal(month));
    m_v.Year = static_cast<UINT>(modkit::BcdToDecimal(year));
    m_v.Hour = static_cast<BYTE>(modkit::BcdToDecimal(hour));
    m_v.Minute = static_cast<BYTE>(modkit::BcdToDecimal(minute));
    if (m_v.Day != 0 && m_v.Month != 0) m_v.Year = static_cast<UINT>(modkit::FullYear(m_v.Year, kYearPivot));
    const CMyOleDateTime start(static_cast<int>(m_v.Year), m_v.Month, m_v.Day, m_v.Hour, m_v.Minute, 0);
    SetDateTime(start);
    if (start.GetStatus() != COleDateTime::valid) SetState(SESSION_INVALID_DATE);

    m_v.DurationHour = r.Byte(0x0A);
    m_v.DurationMin = r.Byte(0x0C);
    m_v.DureeUtileHeure = r.Byte(0x0E);
    m_v.DureeUtileMinute = r.Byte(0x10);
    SetGlobalDuration(CMyOleDateTimeSpan(0, m_v.DurationHour, m_v.DurationMin, 0));
    SetUsingDuration(CMyOleDateTimeSpan(0, m_v.DureeUtileHeure, m_v.DureeUtileMinute, 0));
    m_v.FrequenceMoyenneSeance = r.Byte(0x12);
    m_v.ISurERatioMoyenSeance = r.Byte(0x14);
    m_v.PourcentCycleSponSnc = r.Byte(0x16);
    m_v.NombreCycleTotalSnc = r.Word16(0x18);
    m_v.FuitemoyenneSeance = r.Byte(0x1A);
    m_v.NombrePauseSncObs = r.Word16(0x1C);
    m_v.NombrePauseSncCent = r.Word16(0x1E);
    m_v.NombreHypopneeSncObs = r.Word16(0x20);
    m_v.NombreHypopneeSncCent = r.Word16(0x22);
    m_v.NombreRonflementSnc = r.Word16(0x24);
    m_v.NombreRunSnc = r.Word16(0x26);
    m_v.PreviousSessionPointer = r.Word32(0x28);
    m_v.CompteurChangeReglage = r.Byte(0x2C);
    m_v.TempsEnInfo01 = r.Word16(0x2E);
    m_v.TimeInRampe = r.Word16(0x30);
    SetRampDuration(CMyOleDateTimeSpan(m_v.TimeInRampe / (24.0 * 60.0)));
    m_v.MinuteBlocNumber = r.Word16(0x32);
    m_v.TimeWithoutCycle = r.Word16(0x34);
    m_v.PressionCPAP = r.Byte(0x36);
    m_v.PressionCPAPPatient = r.Byte(0x38);
    m_v.ConfortPressure = r.Byte(0x3A);
    m_v.RampDuration = r.Byte(0x3C);
    m_v.MaxRampTime = r.Byte(0x3E);
    m_v.EnableDisableFlag = r.Byte(0x40);
    m_v.IPAPSetting = r.Byte(0x42);
    m_v.EPAPSetting = r.Byte(0x44);
    m_v.BackUpFrequency = r.Byte(0x46);
    m_v.ItoEQuotient = r.Byte(0x48);
    m_v.SensibiliteInspiBil = r.Byte(0x4A);
    m_v.SensibiliteExpiBil = r.Byte(0x4C);
    m_v.RiseTime = r.Byte(0x4E);
    m_v.CalibrationByte = r.Byte(0x50);
    m_v.SessionChecksum = q[0x53];
    m_v.PCSessionChecksum = r.Sum();

    CTernBilSettings& s = m_SessionSettings;
    s.SetConsPressure(m_v.PressionCPAP);
    s.SetPatientPressure(m_v.PressionCPAPPatient);
    s.SetComfortPressure(m_v.ConfortPressure);
    s.SetRampTime(m_v.RampDuration);
    s.SetMaxRampTime(m_v.MaxRampTime);
    s.SetEnableDisableFlag(m_v.EnableDisableFlag);
    s.SetHighPressureSetting(m_v.IPAPSetting);
    s.SetLowPressureSetting(m_v.EPAPSetting);
    s.SetBackUpFrequency(m_v.BackUpFrequency);
    s.SetIERatio(m_v.ItoEQuotient);
    s.SetSensibiliteInspiBil(m_v.SensibiliteInspiBil);
    s.SetSensibiliteExpiBil(m_v.SensibiliteExpiBil);
    s.SetRiseTime(m_v.RiseTime);
    s.SetCalibrationFlag(m_v.CalibrationByte);
    return true;
}

bool CTernBilSession::ParseRunningSums(const BYTE* q, std::size_t size) {
    if (size < kHeaderSize + kRunningSumsSize) return false;
    m_v.PressionmoyenneSeance = q[0x55];
    m_v.NombreCycleNonValide = Word(q, 0x56);
    m_v.NombreCycleNormal = Word(q, 0x58);
    m_v.NombreCycleIntermediaire = Word(q, 0x5A);
    m_v.NombreCycleFlowLimite = Word(q, 0x5C);
    m_v.ComptEchToutePressSansInfo1 = Word(q, 0x5E);
    m_v.SommeAllPressure = LowWordFirst(q, 0x60);
    m_v.LeakSampleCounterSnc = Word(q, 0x64);
    m_v.CompteurCycleSpontaneTotal = Word(q, 0x66);
    m_v.LeakSampleSumSnc = LowWordFirst(q, 0x68);
    m_v.SommeFrequenceSnc = LowWordFirst(q, 0x6C);
    m_v.SommeRatioIsurESnc = LowWordFirst(q, 0x70);

    // The sums of the session so far give its means, where the device has counted anything.
    if (m_v.ComptEchToutePressSansInfo1 != 0)
        m_v.PressionmoyenneSeance = ByteMean(m_v.SommeAllPressure / m_v.ComptEchToutePressSansInfo1, false);
    if (m_v.LeakSampleCounterSnc != 0)
        m_v.FuitemoyenneSeance =
            ByteMean(static_cast<double>(m_v.LeakSampleSumSnc) / static_cast<double>(m_v.LeakSampleCounterSnc), true);
    const double cycles = m_v.NombreCycleTotalSnc;
    if (cycles != 0) {
        m_v.FrequenceMoyenneSeance = ByteMean(m_v.SommeFrequenceSnc / cycles, true);
        m_v.ISurERatioMoyenSeance = ByteMean(m_v.SommeRatioIsurESnc / cycles, true);
        m_v.PourcentCycleSponSnc = ByteMean(m_v.CompteurCycleSpontaneTotal * 100.0 / cycles, true);
    }
    return true;
}

void CTernBilSession::ParseBlocks(const BYTE* blocks, std::size_t count) {
    const bool stored = m_v.CurrentSessionLength == 0;
    const CMyOleDateTime start = GetDateTime();
    UINT volumeTotal = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* b = blocks + i * kBlockSize;
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            m_v.Channels[k].push_back(b[k]);
            if (stored) m_v.PCSessionChecksum += b[k];
        }
        const BYTE rate = b[CHANNEL_RESP_RATE];
        const BYTE spontaneous = b[CHANNEL_CYCLE_SPON];
        const BYTE leak = b[CHANNEL_LEAK];
        const BYTE volume = b[CHANNEL_VOLUME];

        const std::size_t rateBin = modkit::RespRateBin(rate);
        m_v.RateBins[rateBin] += 1;
        m_v.VolumePerRate[rateBin] += volume;
        volumeTotal += volume;
        if ((b[CHANNEL_FLAGS2] & 0x80) == 0) {
            m_v.AH_OBSNumber_HR += b[CHANNEL_APNEA] & 0x0F;
            m_v.AH_CNTNumber_HR += b[CHANNEL_APNEA] >> 4;
        }
        // For a byte the bins stay inside the tables; the test keeps it so for any rule.
        const std::size_t leakLS = modkit::LeakBinLS(leak);
        const std::size_t leakLMIN = modkit::LeakBinLMin(leak);
        if (leakLS < kLeakBinCountLS) m_v.LeakBinsLS[leakLS] += 1;
        if (leakLMIN < kLeakBinCountLMIN) m_v.LeakBinsLMIN[leakLMIN] += 1;

        const std::size_t hour = modkit::HourOfMinute(i, kHourCount);
        m_v.RatePerHour[hour] += rate;
        m_v.RateSquaresPerHour[hour] += static_cast<std::uint64_t>(rate) * rate;
        m_v.LeakPerHour[hour] += leak;
        m_v.SponPerHour[hour] += spontaneous;

        if (b[CHANNEL_FLAGS1] & 0x80)
            m_v.DatesChangeSettings.Add(start + CMyOleDateTimeSpan(0, 0, static_cast<int>(i + 1), 0));
        m_v.MaxSessionVolum = std::max<int>(m_v.MaxSessionVolum, volume);
        m_v.MinSessionVolum = std::min<int>(m_v.MinSessionVolum, volume);
        m_v.MaxSessionFreq = std::max<int>(m_v.MaxSessionFreq, rate);
        m_v.MinSessionFreq = std::min<int>(m_v.MinSessionFreq, rate);
        m_v.MaxSessionLeak = std::max<int>(m_v.MaxSessionLeak, leak);
        m_v.MinSessionLeak = std::min<int>(m_v.MinSessionLeak, leak);
    }
    m_v.AHNumber_HR = m_v.AH_OBSNumber_HR + m_v.AH_CNTNumber_HR;
    if (count > 0) m_v.VolumeMoyenSeance = volumeTotal / static_cast<UINT>(count);
}

void CTernBilSession::ProcessPercentage() {
    const std::size_t minutes = m_v.Channels[CHANNEL_RESP_RATE].size();
    if (minutes == 0) return;
    for (std::size_t i = 0; i < kRateBinCount; ++i)
        m_v.VolumePerRate[i] = m_v.RateBins[i] != 0 ? CDM::Round(m_v.VolumePerRate[i] / m_v.RateBins[i]) : 0;
    const double n = static_cast<double>(minutes);
    for (double& bin : m_v.RateBins) bin = bin * 100 / n;
    for (double& bin : m_v.LeakBinsLS) bin = bin * 100 / n;
    for (double& bin : m_v.LeakBinsLMIN) bin = bin * 100 / n;
    for (std::size_t h = 0; h < kHourCount; ++h)
        m_v.RatePerHour[h] = CDM::Round(modkit::BreathWeightedMean(static_cast<double>(m_v.RateSquaresPerHour[h]),
                                                                   static_cast<double>(m_v.RatePerHour[h])));
    modkit::HourlySumsToMeans(m_v.LeakPerHour, minutes, modkit::HourlyMean::Truncated);
    modkit::HourlySumsToMeans(m_v.SponPerHour, minutes, modkit::HourlyMean::Truncated);
}

double CTernBilSession::GetAverageRespRate(CMyOleDateTime from, CMyOleDateTime to) const {
    const CMyOleDateTime start = GetDateTime();
    const CMyOleDateTime end = start + GetGlobalDuration();
    if (from <= start && to >= end) return m_v.FrequenceMoyenneSeance;
    const CMyOleDateTime lower = from > start ? from : start;
    const CMyOleDateTime upper = to < end ? to : end;
    const double first = (lower - start).GetTotalMinutes();
    const double count = (upper - lower).GetTotalMinutes();
    if (count <= 0 || first < 0) return 0;
    // The minutes past the last block have no rate.
    const std::vector<WORD>& rates = m_v.Channels[CHANNEL_RESP_RATE];
    const std::size_t begin = static_cast<std::size_t>(first);
    const std::size_t stop = std::min(rates.size(), begin + static_cast<std::size_t>(count));
    double sum = 0;
    double squares = 0;
    for (std::size_t i = begin; i < stop; ++i) {
        sum += rates[i];
        squares += static_cast<double>(rates[i]) * rates[i];
    }
    return modkit::BreathWeightedMean(squares, sum);
}

bool CTernBilSession::operator!=(const CTernBilSession& other) const {
    const Values& a = m_v;
    const Values& b = other.m_v;
    const bool same =
        !CTernBaseSession::operator!=(other) && a.Day == b.Day && a.Month == b.Month && a.Year == b.Year &&
        a.Hour == b.Hour && a.Minute == b.Minute && a.DurationHour == b.DurationHour &&
        a.DurationMin == b.DurationMin && a.CurrentSessionLength == b.CurrentSessionLength &&
        a.DureeUtileHeure == b.DureeUtileHeure && a.DureeUtileMinute == b.DureeUtileMinute &&
        a.FuitemoyenneSeance == b.FuitemoyenneSeance && a.NombrePauseSncObs == b.NombrePauseSncObs &&
        a.NombrePauseSncCent == b.NombrePauseSncCent && a.NombreHypopneeSncObs == b.NombreHypopneeSncObs &&
        a.NombreHypopneeSncCent == b.NombreHypopneeSncCent && a.NombreRonflementSnc == b.NombreRonflementSnc &&
        a.NombreRunSnc == b.NombreRunSnc && a.CompteurChangeReglage == b.CompteurChangeReglage &&
        a.PreviousSessionPointer == b.PreviousSessionPointer && a.TempsEnInfo01 == b.TempsEnInfo01 &&
        a.TimeInRampe == b.TimeInRampe && a.MinuteBlocNumber == b.MinuteBlocNumber &&
        a.FrequenceMoyenneSeance == b.FrequenceMoyenneSeance && a.ISurERatioMoyenSeance == b.ISurERatioMoyenSeance &&
        a.PourcentCycleSponSnc == b.PourcentCycleSponSnc && a.NombreCycleTotalSnc == b.NombreCycleTotalSnc &&
        a.TimeWithoutCycle == b.TimeWithoutCycle && a.PressionCPAP == b.PressionCPAP &&
        a.PressionCPAPPatient == b.PressionCPAPPatient && a.ConfortPressure == b.ConfortPressure &&
        a.EnableDisableFlag == b.EnableDisableFlag && a.RampDuration == b.RampDuration &&
        a.MaxRampTime == b.MaxRampTime && a.IPAPSetting == b.IPAPSetting && a.EPAPSetting == b.EPAPSetting &&
        a.BackUpFrequency == b.BackUpFrequency && a.ItoEQuotient == b.ItoEQuotient &&
        a.SensibiliteInspiBil == b.SensibiliteInspiBil && a.SensibiliteExpiBil == b.SensibiliteExpiBil &&
        a.RiseTime == b.RiseTime && a.PressionmoyenneSeance == b.PressionmoyenneSeance &&
        a.NombreCycleNonValide == b.NombreCycleNonValide && a.NombreCycleNormal == b.NombreCycleNormal &&
        a.NombreCycleIntermediaire == b.NombreCycleIntermediaire &&
        a.NombreCycleFlowLimite == b.NombreCycleFlowLimite &&
        a.ComptEchToutePressSansInfo1 == b.ComptEchToutePressSansInfo1 && a.SommeAllPressure == b.SommeAllPressure &&
        a.LeakSampleCounterSnc == b.LeakSampleCounterSnc &&
        a.CompteurCycleSpontaneTotal == b.CompteurCycleSpontaneTotal && a.LeakSampleSumSnc == b.LeakSampleSumSnc &&
        a.SommeFrequenceSnc == b.SommeFrequenceSnc && a.SommeRatioIsurESnc == b.SommeRatioIsurESnc &&
        !(m_SessionSettings != other.m_SessionSettings);
    return !same;
}

bool CTernBilSession::operator<(const CTernBilSession& other) const {
    return modkit::StartsBefore(*this, other);
}

bool CTernBilSession::operator>(const CTernBilSession& other) const {
    return modkit::StartsAfter(*this, other);
}

}  // namespace petrel
