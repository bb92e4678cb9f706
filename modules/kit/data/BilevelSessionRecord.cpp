/*
 * Turns a bilevel session's raw bytes into header fields, a start date and per-minute statistics.
 * ReadBilevelHeader comes first; ReadBilevelRunningSums then works on the same header, dividing by
 * the cycle count read there and replacing stored means with computed ones. SpliceCurrentSession
 * rearranges a device buffer into a header of the parser's size followed by the minute data.
 * BilevelMinuteStats is separate: Add collects sums minute by minute, and Finish turns them into
 * percentages and hourly means once all are in.
 */
#include "modules/kit/data/BilevelSessionRecord.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"
#include "modules/kit/data/Bcd.h"
#include "modules/kit/data/HourlyMeans.h"

namespace modkit {

namespace {

// Big-endian, with no bounds check: the caller must have made sure that q[i + 1] exists.
UINT Word(const BYTE* q, std::size_t i) {
    return static_cast<UINT>(q[i]) << 8 | q[i + 1];
}

// Two big-endian 16-bit words, the low-order word first.
UINT LowWordFirst(const BYTE* q, std::size_t i) {
    // Bytes 12 34 00 01 (hex) give 0x00011234.
    return Word(q, i + 2) << 16 | Word(q, i);
}

// A mean of the running sums that replaces one of the header's bytes, rounded half up when asked
// (the sums are never negative). One above what the byte holds stays at its largest value rather
// than wrapping round to a small one; the rounding is done in floating point, as sums from a
// damaged record can lie beyond what an int holds.
BYTE ByteMean(double mean, bool rounded) {
    // A mean of 12.5 gives 13 when rounded and 12 when not; 300 gives 255.
    const double value = rounded ? std::floor(mean + 0.5) : std::floor(mean);
    return static_cast<BYTE>(std::clamp(value, 0.0, 255.0));
}

// Reads the header's fields in order and keeps their running sum, the device's checksum.
class HeaderReader {
public:
    // Keeps the pointer without a size, so the length has to be checked before reading starts.
    explicit HeaderReader(const BYTE* q) : m_q(q) {}
    // A one-byte field, in the second byte of its word.
    BYTE Byte(std::size_t offset) {
        // The first byte of the word is neither returned nor added to the sum.
        const BYTE b = m_q[offset + 1];
        m_sum += b;
        return b;
    }
    UINT Word16(std::size_t offset) {
        // The word enters the sum as one 16-bit number, not as two bytes: 0x0102 adds 258, not 3.
        const UINT w = Word(m_q, offset);
        m_sum += w;
        return w;
    }
    // The low-order word comes first. The two reads may run in either order, which changes neither
    // the value nor the sum.
    UINT Word32(std::size_t offset) { return Word16(offset) | Word16(offset + 2) << 16; }
    UINT Sum() const { return m_sum; }

private:
    const BYTE* m_q;
    UINT m_sum = 0;
};

// A leak's class of ten: the remainder of the division (toward zero) above 5 goes up one.
int TenthsClass(int value) {
    // 25 stays in class 2 and 26 goes to class 3. A value of -7 gives class 0 and -10 gives -1, so
    // callers have to check the lower bound.
    return value / 10 + (value % 10 > 5 ? 1 : 0);
}

}  // namespace

bool ReadBilevelHeader(const BYTE* q, std::size_t size, BilevelSessionHeader& out, UINT& sum) {
    if (!q || size < kBilevelHeaderSize) return false;
    // Working on a copy of `out` keeps the fields this function does not read, such as the running
    // sums; a rejected buffer leaves `out` and `sum` untouched.
    BilevelSessionHeader h = out;
    HeaderReader r(q);
    h.Day = r.Byte(0x00);
    h.Month = r.Byte(0x02);
    h.Year = r.Byte(0x04);
    h.Hour = r.Byte(0x06);
    h.Minute = r.Byte(0x08);
    h.DurationHour = r.Byte(0x0A);
    h.DurationMin = r.Byte(0x0C);
    h.DureeUtileHeure = r.Byte(0x0E);
    h.DureeUtileMinute = r.Byte(0x10);
    h.FrequenceMoyenneSeance = r.Byte(0x12);
    h.ISurERatioMoyenSeance = r.Byte(0x14);
    h.PourcentCycleSponSnc = r.Byte(0x16);
    h.NombreCycleTotalSnc = r.Word16(0x18);
    h.FuitemoyenneSeance = r.Byte(0x1A);
    h.NombrePauseSncObs = r.Word16(0x1C);
    h.NombrePauseSncCent = r.Word16(0x1E);
    h.NombreHypopneeSncObs = r.Word16(0x20);
    h.NombreHypopneeSncCent = r.Word16(0x22);
    h.NombreRonflementSnc = r.Word16(0x24);
    h.NombreRunSnc = r.Word16(0x26);
    h.PreviousSessionPointer = r.Word32(0x28);
    h.CompteurChangeReglage = r.Byte(0x2C);
    h.TempsEnInfo01 = r.Word16(0x2E);
    h.TimeInRampe = r.Word16(0x30);
    h.MinuteBlocNumber = r.Word16(0x32);
    h.TimeWithoutCycle = r.Word16(0x34);
    h.PressionCPAP = r.Byte(0x36);
    h.PressionCPAPPatient = r.Byte(0x38);
    h.ConfortPressure = r.Byte(0x3A);
    h.RampDuration = r.Byte(0x3C);
    h.MaxRampTime = r.Byte(0x3E);
    h.EnableDisableFlag = r.Byte(0x40);
    h.IPAPSetting = r.Byte(0x42);
    h.EPAPSetting = r.Byte(0x44);
    h.BackUpFrequency = r.Byte(0x46);
    h.ItoEQuotient = r.Byte(0x48);
    h.SensibiliteInspiBil = r.Byte(0x4A);
    h.SensibiliteExpiBil = r.Byte(0x4C);
    h.RiseTime = r.Byte(0x4E);
    h.CalibrationByte = r.Byte(0x50);
    // Read directly rather than through the reader, so that the checksum does not enter its own
    // sum. The comparison is left to the caller, who gets the sum unreduced.
    h.SessionChecksum = q[0x53];
    out = h;
    sum = r.Sum();
    return true;
}

// Needs a header already filled by ReadBilevelHeader: a mean whose divisor is 0 keeps its stored
// byte. A short buffer returns false with the header unchanged.
bool ReadBilevelRunningSums(const BYTE* q, std::size_t size, BilevelSessionHeader& h) {
    if (!q || size < kBilevelRunningSumsEnd) return false;
    h.PressionmoyenneSeance = q[0x55];
    h.NombreCycleNonValide = Word(q, 0x56);
    h.NombreCycleNormal = Word(q, 0x58);
    h.NombreCycleIntermediaire = Word(q, 0x5A);
    h.NombreCycleFlowLimite = Word(q, 0x5C);
    h.ComptEchToutePressSansInfo1 = Word(q, 0x5E);
    h.SommeAllPressure = LowWordFirst(q, 0x60);
    h.LeakSampleCounterSnc = Word(q, 0x64);
    h.CompteurCycleSpontaneTotal = Word(q, 0x66);
    h.LeakSampleSumSnc = LowWordFirst(q, 0x68);
    h.SommeFrequenceSnc = LowWordFirst(q, 0x6C);
    h.SommeRatioIsurESnc = LowWordFirst(q, 0x70);

    // The pressure mean is cut while the others are rounded: 25.7 gives 25 here but would give 26
    // for the leak.
    if (h.ComptEchToutePressSansInfo1 != 0)
        h.PressionmoyenneSeance = ByteMean(h.SommeAllPressure / h.ComptEchToutePressSansInfo1, false);
    if (h.LeakSampleCounterSnc != 0)
        h.FuitemoyenneSeance =
            ByteMean(static_cast<double>(h.LeakSampleSumSnc) / static_cast<double>(h.LeakSampleCounterSnc), true);
    // Held as a double so that the divisions below keep their fractions: a rate sum of 12600 over
    // 800 cycles is 15.75, stored as 16, and 450 spontaneous cycles of 800 are 56.25 percent,
    // stored as 56.
    const double cycles = h.NombreCycleTotalSnc;
    if (cycles != 0) {
        h.FrequenceMoyenneSeance = ByteMean(h.SommeFrequenceSnc / cycles, true);
        h.ISurERatioMoyenSeance = ByteMean(h.SommeRatioIsurESnc / cycles, true);
        h.PourcentCycleSponSnc = ByteMean(h.CompteurCycleSpontaneTotal * 100.0 / cycles, true);
    }
    return true;
}

// With device header 4, parser header 6 and a 10-byte buffer in ValueBytes mode, the first 4 bytes
// are copied, 2 zeros follow, and bytes 5, 7 and 9 end up at 6, 7 and 8.
CByteArray SpliceCurrentSession(const CByteArray& buffer, std::size_t deviceHeader, std::size_t parserHeader,
                                RunningMinutes minutes) {
    const std::size_t n = static_cast<std::size_t>(buffer.GetSize());
    // The sizes are unsigned, so a buffer shorter than the device header must be caught here; the
    // subtraction would wrap to a huge length.
    const std::size_t read = n > deviceHeader ? n - deviceHeader : 0;
    const bool values = minutes == RunningMinutes::ValueBytes;
    // In ValueBytes mode the second byte of each pair is kept, and an odd byte at the end is
    // dropped.
    const std::size_t kept = values ? read / 2 : read;
    CByteArray input;
    input.SetSize(static_cast<INT_PTR>(parserHeader + kept));
    BYTE* out = input.GetData();
    // Zeroed first so that the part of the parser's header that the copy does not reach reads as
    // 0.
    std::fill(out, out + parserHeader, BYTE{0});
    const BYTE* in = buffer.GetData();
    std::copy(in, in + std::min({n, deviceHeader, parserHeader}), out);
    for (std::size_t i = 0; i < kept; ++i) out[parserHeader + i] = in[deviceHeader + (values ? 2 * i + 1 : i)];
    return input;
}

// CalibrationByte and SessionChecksum are not compared, so headers that differ just there count as
// the same. Both headers must have been read to the same stage, because ReadBilevelRunningSums
// changes means that are compared here. A field added to the readers needs its own term to count.
bool SameBilevelHeader(const BilevelSessionHeader& a, const BilevelSessionHeader& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year && a.Hour == b.Hour && a.Minute == b.Minute &&
           a.DurationHour == b.DurationHour && a.DurationMin == b.DurationMin &&
           a.DureeUtileHeure == b.DureeUtileHeure && a.DureeUtileMinute == b.DureeUtileMinute &&
           a.FrequenceMoyenneSeance == b.FrequenceMoyenneSeance && a.ISurERatioMoyenSeance == b.ISurERatioMoyenSeance &&
           a.PourcentCycleSponSnc == b.PourcentCycleSponSnc && a.NombreCycleTotalSnc == b.NombreCycleTotalSnc &&
           a.FuitemoyenneSeance == b.FuitemoyenneSeance && a.NombrePauseSncObs == b.NombrePauseSncObs &&
           a.NombrePauseSncCent == b.NombrePauseSncCent && a.NombreHypopneeSncObs == b.NombreHypopneeSncObs &&
           a.NombreHypopneeSncCent == b.NombreHypopneeSncCent && a.NombreRonflementSnc == b.NombreRonflementSnc &&
           a.NombreRunSnc == b.NombreRunSnc && a.PreviousSessionPointer == b.PreviousSessionPointer &&
           a.CompteurChangeReglage == b.CompteurChangeReglage && a.TempsEnInfo01 == b.TempsEnInfo01 &&
           a.TimeInRampe == b.TimeInRampe && a.MinuteBlocNumber == b.MinuteBlocNumber &&
           a.TimeWithoutCycle == b.TimeWithoutCycle && a.PressionCPAP == b.PressionCPAP &&
           a.PressionCPAPPatient == b.PressionCPAPPatient && a.ConfortPressure == b.ConfortPressure &&
           a.RampDuration == b.RampDuration && a.MaxRampTime == b.MaxRampTime &&
           a.EnableDisableFlag == b.EnableDisableFlag && a.IPAPSetting == b.IPAPSetting &&
           a.EPAPSetting == b.EPAPSetting && a.BackUpFrequency == b.BackUpFrequency &&
           a.ItoEQuotient == b.ItoEQuotient && a.SensibiliteInspiBil == b.SensibiliteInspiBil &&
           a.SensibiliteExpiBil == b.SensibiliteExpiBil && a.RiseTime == b.RiseTime &&
           a.PressionmoyenneSeance == b.PressionmoyenneSeance && a.NombreCycleNonValide == b.NombreCycleNonValide &&
           a.NombreCycleNormal == b.NombreCycleNormal && a.NombreCycleIntermediaire == b.NombreCycleIntermediaire &&
           a.NombreCycleFlowLimite == b.NombreCycleFlowLimite &&
           a.ComptEchToutePressSansInfo1 == b.ComptEchToutePressSansInfo1 && a.SommeAllPressure == b.SommeAllPressure &&
           a.LeakSampleCounterSnc == b.LeakSampleCounterSnc &&
           a.CompteurCycleSpontaneTotal == b.CompteurCycleSpontaneTotal && a.LeakSampleSumSnc == b.LeakSampleSumSnc &&
           a.SommeFrequenceSnc == b.SommeFrequenceSnc && a.SommeRatioIsurESnc == b.SommeRatioIsurESnc;
}

BilevelStart DecodeBilevelStart(const BilevelSessionHeader& h) {
    BilevelStart d;
    d.day = BcdToDecimal(h.Day);
    d.month = BcdToDecimal(h.Month);
    d.year = BcdToDecimal(h.Year);
    d.hour = BcdToDecimal(h.Hour);
    d.minute = BcdToDecimal(h.Minute);
    // The century is added when both day and month are non-zero; otherwise the year stays as its
    // two digits.
    if (d.day != 0 && d.month != 0) d.year = FullYear(d.year, kBilevelYearPivot);
    return d;
}

// Adds one minute to the histograms, the hourly sums and the extremes, and returns the rate bin it
// was counted in. A negative rate counts in bin 0 but enters the sums and extremes as it is.
std::size_t BilevelMinuteStats::Add(std::size_t minute, int rate, int spontaneous, int leak) {
    const std::size_t rateBin = rate < 0 ? 0 : RespRateBin(static_cast<unsigned>(rate));
    RateBins[rateBin] += 1;
    // The leak in l/min rounded in single precision, as the devices' tools compute it.
    const int leakPerMinute = CDM::Round(static_cast<float>(leak) * 0.6f);
    // A leak of 26 falls in class 3 here; per minute it is 15.6, rounded to 16, which is class 2.
    // Leaks outside the classes are left out of the bins yet still count in the hourly sums and
    // extremes.
    const int ls = TenthsClass(leak);
    const int lmin = TenthsClass(leakPerMinute);
    if (ls >= 0 && ls < static_cast<int>(kBilevelLeakBinCountLS)) LeakBinsLS[static_cast<std::size_t>(ls)] += 1;
    if (lmin >= 0 && lmin < static_cast<int>(kBilevelLeakBinCountLMIN))
        LeakBinsLMIN[static_cast<std::size_t>(lmin)] += 1;

    const std::size_t hour = HourOfMinute(minute, kBilevelHourCount);
    RatePerHour[hour] += rate;
    // Widened before multiplying so that the product is formed in 64 bits. Finish needs these
    // squares beside the plain sums: rates of 10 and 20 leave 500 and 30.
    RateSquaresPerHour[hour] += static_cast<std::int64_t>(rate) * rate;
    LeakPerHour[hour] += leak;
    SponPerHour[hour] += spontaneous;

    MaxSessionFreq = std::max(MaxSessionFreq, rate);
    MinSessionFreq = std::min(MinSessionFreq, rate);
    MaxSessionLeak = std::max(MaxSessionLeak, leak);
    MinSessionLeak = std::min(MinSessionLeak, leak);
    return rateBin;
}

// To be called once, after the last Add, with the number of minutes added: it overwrites the sums
// with its results, so a second call would scale them again.
void BilevelMinuteStats::Finish(std::size_t minutes) {
    if (minutes == 0) return;
    const double n = static_cast<double>(minutes);
    // 3 minutes of 60 in a bin become 5 percent. Minutes whose leak fell in no class still count
    // in the divisor, so the leak bins can total less than 100.
    for (double& bin : RateBins) bin = bin * 100 / n;
    for (double& bin : LeakBinsLS) bin = bin * 100 / n;
    for (double& bin : LeakBinsLMIN) bin = bin * 100 / n;
    for (std::size_t h = 0; h < kBilevelHourCount; ++h)
        RatePerHour[h] = CDM::Round(
            BreathWeightedMean(static_cast<double>(RateSquaresPerHour[h]), static_cast<double>(RatePerHour[h])));
    // These hourly means are truncated, unlike the rate's, which is rounded above.
    HourlySumsToMeans(LeakPerHour, minutes, HourlyMean::Truncated);
    HourlySumsToMeans(SponPerHour, minutes, HourlyMean::Truncated);
}

}  // namespace modkit
