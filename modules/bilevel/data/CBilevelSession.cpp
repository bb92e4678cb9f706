/*
 * Turns a session record from a device, a card or an archive into a header, one signal per
 * measured quantity and statistics over the minutes. Raw bytes pass through the record constructor
 * and ReadMinutes, while archived ones pass through Serialize and ProcessSignals. Both ways end in
 * AddMinute, which keeps signals, statistics and event tallies in step. Once the minutes are in,
 * Reconcile fits them to the header's totals for finished and archived sessions, and
 * ProcessPercentage closes the statistics. The session state records whether a raw record could be
 * read and whether its checksum matched.
 */
#include "modules/bilevel/data/CBilevelSession.h"

#include "modules/kit/data/SessionRecord.h"
#include "modules/kit/data/Statistics.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"

namespace bilevel {

CBilevelSession::CBilevelSession() {
    Clear();
}

CBilevelSession::CBilevelSession(int number) : CBilevelSession() {
    SetNumber(static_cast<unsigned int>(number));
}

CBilevelSession::CBilevelSession(const CBilevelSession& other) : CBaseSession() {
    Clear();
    *this = other;
}

// A recordSize of 0 means a finished record. Any other value means a session still being recorded,
// and from 2 on its running sums follow the header, so the minutes start further back. Early
// returns leave the object usable, with whatever was read so far.
CBilevelSession::CBilevelSession(const int& number, const BYTE* record, std::size_t length, const int& /*unused*/,
                                 const unsigned long& recordSize, int cardFlag) {
    Clear();
    SetNumber(static_cast<unsigned int>(number));
    const bool card = cardFlag == 1;
    SetDataOrigin(card ? ORIGIN_MEMORY_CARD : ORIGIN_DEVICE);
    m_RecordSize = static_cast<UINT>(recordSize);
    // A null record takes the same way as one too short for its header.
    if (!record) length = 0;

    // A buffer shorter than its header is a broken session, never a read past its end.
    UINT sum = 0;
    if (!modkit::ReadBilevelHeader(record, length, m_h, sum)) {
        SetState(SESSION_BAD_CHECKSUM);
        return;
    }
    // Starts the sum with the header's share; ReadMinutes adds the minutes to it.
    m_PCSessionChecksum = sum;
    modkit::ApplyBilevelHeader(*this, m_h);
    m_DurationHourInt = m_h.DurationHour;
    m_DurationMinuteInt = m_h.DurationMin;
    modkit::FillBilevelSnapshot(m_SessionSettings, m_h);
    // No minutes are read, no checksum is compared and no percentages are built for it.
    if (number == 0) return;  // the session in progress: its header alone

    if (m_RecordSize == 0) {
        // The card stores each value in one byte, the device in two, so the same minute count
        // covers a different length.
        const std::size_t size = card ? kCardMinuteSize : kDeviceMinuteSize;
        if (!ReadMinutes(record, length, kHeaderSize, size, card)) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        // The sum was taken while reading, from the values as recorded, so changing the first
        // minute here does not disturb the comparison below.
        Reconcile();
        // The header holds a single checksum byte, so only the low byte counts: a sum of 0x1234 is
        // compared as 0x34.
        m_PCSessionChecksum &= 0xFF;
        // A match makes the session valid only if it is still unchecked; a state set earlier from
        // the header is kept. A mismatch overrides any state.
        if (m_PCSessionChecksum != m_h.SessionChecksum)
            SetState(SESSION_BAD_CHECKSUM);
        else if (GetState() == SESSION_NOT_CHECKED)
            SetState(SESSION_VALID);
    } else {
        std::size_t at = kHeaderSize;
        if (m_RecordSize >= 2) {
            if (!modkit::ReadBilevelRunningSums(record, length, m_h)) {
                SetState(SESSION_BAD_CHECKSUM);
                return;
            }
            // The minutes follow the extended header here, not the plain one.
            at = kExtendedHeaderSize;
        }
        // The minutes of a session being recorded are only shown; the sum would mean nothing.
        const UINT headerSum = m_PCSessionChecksum;
        if (!ReadMinutes(record, length, at, kDeviceMinuteSize, false)) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        // Takes the minutes out of the sum again. When they read well, this path leaves the state
        // as the header set it.
        m_PCSessionChecksum = headerSum;
    }
    ProcessPercentage();
}

// Empties the signals, the header and the derived values. The base fields, the settings and the
// archive version are not touched.
void CBilevelSession::Clear() {
    for (std::vector<short>& signal : m_Signals) signal.clear();
    m_PCSessionChecksum = 0;
    m_RecordSize = 0;
    m_DurationHourInt = m_DurationMinuteInt = 0;
    // The header's checksum byte outlives the reset of the other header fields.
    const BYTE checksum = m_h.SessionChecksum;
    m_h = modkit::BilevelSessionHeader{};
    m_h.SessionChecksum = checksum;
    m_Stats = modkit::BilevelMinuteStats{};
    m_MinuteObstructive = m_MinuteCentral = m_MinuteSnores = m_MinuteRuns = 0;
}

// Reads the number of minutes given in the header, starting at offset `at`, and adds them to the
// checksum and the signals. The result is false only if they do not fit into the record.
bool CBilevelSession::ReadMinutes(const BYTE* record, std::size_t length, std::size_t at, std::size_t size,
                                  bool bytes) {
    const std::size_t count = m_h.MinuteBlocNumber;
    // A count of 0 or above the limit passes as a session without minutes, not as a failure.
    if (count > kMaxMinutes || count == 0) return true;
    // The first test keeps the unsigned subtraction from wrapping, and dividing avoids a product
    // that could overflow. With 100 bytes, an offset of 40 and 14 bytes a minute, 60 / 14 = 4
    // minutes fit and a count of 5 is refused.
    if (length < at || (length - at) / size < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* b = record + at + i * size;
        short values[kSignalCount];
        // Device words have the high byte first: 0x01 0x2C becomes 300. A card byte gives 0 to
        // 255.
        for (std::size_t k = 0; k < kSignalCount; ++k)
            values[k] = bytes ? static_cast<short>(b[k]) : static_cast<short>(b[2 * k] << 8 | b[2 * k + 1]);
        // Whole values are added, not their separate bytes: 300 is 0x012C, and only its 0x2C
        // affects the low byte that is compared in the end. Negative values wrap in the unsigned
        // sum, which leaves that byte correct.
        for (short v : values) m_PCSessionChecksum += static_cast<UINT>(static_cast<int>(v));
        AddMinute(values);
    }
    return true;
}

// The single place where a minute enters the session. Adding to the signals elsewhere would leave
// the statistics and tallies behind.
void CBilevelSession::AddMinute(const short (&values)[kSignalCount]) {
    // Taken before the push, so the first minute has index 0.
    const std::size_t minute = m_Signals[SIGNAL_RESP_RATE].size();
    for (std::size_t k = 0; k < kSignalCount; ++k) m_Signals[k].push_back(values[k]);
    m_Stats.Add(minute, values[SIGNAL_RESP_RATE], values[SIGNAL_CYCLE_SPON], values[SIGNAL_LEAK]);
    const auto events = static_cast<unsigned short>(values[SIGNAL_EVENTS]);
    // One value packs two counts: 0x23 means 3 obstructive events in the low four bits and 2
    // central ones in the next four.
    m_MinuteObstructive += events & 0x0F;
    m_MinuteCentral += (events >> 4) & 0x0F;
    // Bit 7 is not part of the count here or in the runs: 0x85 adds 5.
    m_MinuteSnores += static_cast<unsigned short>(values[SIGNAL_SNORES]) & 0x7F;
    m_MinuteRuns += static_cast<unsigned short>(values[SIGNAL_RUNS]) & 0x7F;
}

// Needs the complete tallies and the header's totals, so it runs after the last minute. The
// tallies themselves are passed by value and keep the unreconciled counts.
void CBilevelSession::Reconcile() {
    // The device deliberately moves a surplus of the minutes' counts back onto the first minute.
    const auto take = [](std::vector<short>& signal, unsigned shift, unsigned mask, unsigned minutes, UINT total) {
        if (signal.empty()) return;
        signal[0] = static_cast<short>(
            modkit::TakeSurplus(static_cast<unsigned short>(signal[0]), shift, mask, minutes, total));
    };
    // The minutes do not tell pauses from hypopneas, so both header totals are added: 4 pauses and
    // 3 hypopneas against 9 events in the minutes leave a surplus of 2. The shift and mask select
    // the four bits concerned, so the central count in the same value is handled by its own call.
    take(m_Signals[SIGNAL_EVENTS], 0, 0x0F, m_MinuteObstructive, m_h.NombrePauseSncObs + m_h.NombreHypopneeSncObs);
    take(m_Signals[SIGNAL_EVENTS], 4, 0x0F, m_MinuteCentral, m_h.NombrePauseSncCent + m_h.NombreHypopneeSncCent);
    take(m_Signals[SIGNAL_SNORES], 0, 0x7F, m_MinuteSnores, m_h.NombreRonflementSnc);
    take(m_Signals[SIGNAL_RUNS], 0, 0x7F, m_MinuteRuns, m_h.NombreRunSnc);
}

// Has to follow the last AddMinute, as the statistics are closed over the full minute count.
void CBilevelSession::ProcessPercentage() {
    m_Stats.Finish(GetMinuteCount());
}

// Rebuilds everything derived from the signals by feeding them through AddMinute again. The
// statistics and tallies are reset first, or each minute would count twice.
void CBilevelSession::ProcessSignals() {
    m_Stats = modkit::BilevelMinuteStats{};
    m_MinuteObstructive = m_MinuteCentral = m_MinuteSnores = m_MinuteRuns = 0;
    // A real copy, because the members are emptied next and refilled from it.
    const std::array<std::vector<short>, kSignalCount> signals = m_Signals;
    for (std::vector<short>& signal : m_Signals) signal.clear();
    const std::size_t n = signals[SIGNAL_RESP_RATE].size();
    for (std::size_t i = 0; i < n; ++i) {
        short values[kSignalCount];
        // The respiratory rate sets the number of minutes: shorter signals are filled up with 0
        // and longer ones are cut.
        for (std::size_t k = 0; k < kSignalCount; ++k) values[k] = i < signals[k].size() ? signals[k][i] : short{0};
        AddMinute(values);
    }
    Reconcile();
    ProcessPercentage();
}

double CBilevelSession::GetAverageRespRate(const CMyOleDateTime& from, const CMyOleDateTime& to) const {
    return modkit::WindowRespRate(GetDateTime(), GetGlobalDuration(), m_h.FrequenceMoyenneSeance,
                                  m_Signals[SIGNAL_RESP_RATE], from, to);
}

CBilevelSession& CBilevelSession::operator=(const CBilevelSession& other) {
    if (this == &other) return *this;
    CBaseSession::operator=(other);
    m_DurationHourInt = other.m_DurationHourInt;
    m_DurationMinuteInt = other.m_DurationMinuteInt;
    m_RecordSize = other.m_RecordSize;
    // This object's own checksum byte is kept across the header copy, while the computed sum is
    // taken from the other session.
    const BYTE checksum = m_h.SessionChecksum;
    m_h = other.m_h;
    m_h.SessionChecksum = checksum;
    m_PCSessionChecksum = other.m_PCSessionChecksum;
    m_Signals = other.m_Signals;
    m_SessionSettings = other.m_SessionSettings;
    m_nArchiveVersion = other.m_nArchiveVersion;
    m_Stats = other.m_Stats;
    m_MinuteObstructive = other.m_MinuteObstructive;
    m_MinuteCentral = other.m_MinuteCentral;
    m_MinuteSnores = other.m_MinuteSnores;
    m_MinuteRuns = other.m_MinuteRuns;
    return *this;
}

// The minute signals are not compared here; the base data, header, record size and settings
// decide.
bool CBilevelSession::operator!=(const CBilevelSession& other) const {
    return CBaseSession::operator!=(other) || !modkit::SameBilevelHeader(m_h, other.m_h) ||
           m_RecordSize != other.m_RecordSize || m_SessionSettings != other.m_SessionSettings;
}

bool CBilevelSession::operator<(const CBilevelSession& other) const {
    return modkit::StartsBefore(*this, other);
}

bool CBilevelSession::operator>(const CBilevelSession& other) const {
    return modkit::StartsAfter(*this, other);
}

// Storing and loading must list the same fields in the same order and with the same types, because
// the archive carries no field names. A change on one side needs its counterpart on the other.
void CBilevelSession::Serialize(CArchive& ar) {
    CBaseSession::Serialize(ar);
    // A record of the older layout carried settings here; the data object reads them.
    if (__SettingsIsSerialized()) return;
    modkit::BilevelSessionHeader& h = m_h;
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion << m_DurationHourInt << m_DurationMinuteInt << m_RecordSize
           << static_cast<int>(m_PCSessionChecksum);
        // The count is followed by the values minute by minute: all signals of minute 0, then all
        // of minute 1. A signal shorter than the count is stored with zeros, so the reader can
        // rely on full minutes.
        const std::size_t n = GetMinuteCount();
        ar << static_cast<int>(n);
        for (std::size_t i = 0; i < n; ++i)
            for (const std::vector<short>& signal : m_Signals) ar << (i < signal.size() ? signal[i] : short{0});
        m_SessionSettings.Serialize(ar);
        ar << h.Day << h.Month << h.Year << h.Hour << h.Minute << h.DurationHour << h.DurationMin << h.DureeUtileHeure
           << h.DureeUtileMinute << h.FuitemoyenneSeance;
        // Unsigned counters go out as int; readInt turns them back on loading.
        ar << static_cast<int>(h.NombrePauseSncObs) << static_cast<int>(h.NombrePauseSncCent)
           << static_cast<int>(h.NombreHypopneeSncObs) << static_cast<int>(h.NombreHypopneeSncCent)
           << static_cast<int>(h.NombreRonflementSnc) << static_cast<int>(h.NombreRunSnc);
        ar << h.CompteurChangeReglage << h.PreviousSessionPointer << static_cast<int>(h.TempsEnInfo01)
           << static_cast<int>(h.TimeInRampe) << static_cast<int>(h.MinuteBlocNumber);
        ar << h.FrequenceMoyenneSeance << h.ISurERatioMoyenSeance << h.PourcentCycleSponSnc
           << static_cast<int>(h.NombreCycleTotalSnc) << static_cast<int>(h.TimeWithoutCycle);
        ar << h.PressionCPAP << h.PressionCPAPPatient << h.ConfortPressure << h.EnableDisableFlag << h.RampDuration
           << h.MaxRampTime << h.IPAPSetting << h.EPAPSetting << h.BackUpFrequency << h.ItoEQuotient
           << h.SensibiliteInspiBil << h.SensibiliteExpiBil << h.RiseTime << h.PressionmoyenneSeance;
        ar << static_cast<int>(h.ComptEchToutePressSansInfo1) << static_cast<int>(h.LeakSampleCounterSnc)
           << static_cast<int>(h.NombreCycleFlowLimite) << static_cast<int>(h.NombreCycleIntermediaire)
           << static_cast<int>(h.NombreCycleNonValide) << static_cast<int>(h.NombreCycleNormal);
        ar << h.LeakSampleSumSnc << h.SommeAllPressure << static_cast<int>(h.CompteurCycleSpontaneTotal)
           << h.SommeFrequenceSnc << h.SommeRatioIsurESnc;
        ar << h.SessionChecksum;
        return;
    }
    int version = 0;
    ar >> version;
    // A newer layout would be read as this one, field by field out of place.
    if (version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    m_nArchiveVersion = version;
    int checksum = 0;
    int n = 0;
    ar >> m_DurationHourInt >> m_DurationMinuteInt >> m_RecordSize >> checksum >> n;
    m_PCSessionChecksum = static_cast<UINT>(checksum);
    // Zero is accepted and means a session without minutes.
    if (n < 0) AfxThrowArchiveException(CArchiveException::genericException);
    // The values are appended below, so anything left from before would end up in front of them.
    for (std::vector<short>& signal : m_Signals) signal.clear();
    // Read minute by minute: a count beyond what the file holds ends at its end, not in memory.
    for (int i = 0; i < n; ++i)
        for (std::vector<short>& signal : m_Signals) {
            short v = 0;
            ar >> v;
            signal.push_back(v);
        }
    m_SessionSettings.Serialize(ar);
    // Reads through a temporary int, since these counters were stored as int while the fields are
    // unsigned.
    const auto readInt = [&ar](UINT& field) {
        int v = 0;
        ar >> v;
        field = static_cast<UINT>(v);
    };
    ar >> h.Day >> h.Month >> h.Year >> h.Hour >> h.Minute >> h.DurationHour >> h.DurationMin >> h.DureeUtileHeure >>
        h.DureeUtileMinute >> h.FuitemoyenneSeance;
    for (UINT* field : {&h.NombrePauseSncObs, &h.NombrePauseSncCent, &h.NombreHypopneeSncObs, &h.NombreHypopneeSncCent,
                        &h.NombreRonflementSnc, &h.NombreRunSnc})
        readInt(*field);
    ar >> h.CompteurChangeReglage >> h.PreviousSessionPointer;
    for (UINT* field : {&h.TempsEnInfo01, &h.TimeInRampe, &h.MinuteBlocNumber}) readInt(*field);
    ar >> h.FrequenceMoyenneSeance >> h.ISurERatioMoyenSeance >> h.PourcentCycleSponSnc;
    readInt(h.NombreCycleTotalSnc);
    readInt(h.TimeWithoutCycle);
    ar >> h.PressionCPAP >> h.PressionCPAPPatient >> h.ConfortPressure >> h.EnableDisableFlag >> h.RampDuration >>
        h.MaxRampTime >> h.IPAPSetting >> h.EPAPSetting >> h.BackUpFrequency >> h.ItoEQuotient >>
        h.SensibiliteInspiBil >> h.SensibiliteExpiBil >> h.RiseTime >> h.PressionmoyenneSeance;
    for (UINT* field : {&h.ComptEchToutePressSansInfo1, &h.LeakSampleCounterSnc, &h.NombreCycleFlowLimite,
                        &h.NombreCycleIntermediaire, &h.NombreCycleNonValide, &h.NombreCycleNormal})
        readInt(*field);
    ar >> h.LeakSampleSumSnc >> h.SommeAllPressure;
    readInt(h.CompteurCycleSpontaneTotal);
    ar >> h.SommeFrequenceSnc >> h.SommeRatioIsurESnc;
    ar >> h.SessionChecksum;
    // Comes last because Reconcile compares the minutes with header totals that have only now been
    // read. The checksum keeps its stored value; it is not computed again.
    ProcessSignals();
}

}  // namespace bilevel
