/*
 * Decodes one session record and derives its statistics. The parsing constructor runs the steps in
 * a fixed order: header, running sums if the session is still being recorded, minute blocks,
 * checksum verdict, and last the conversion of sums to means and percentages. Each step relies on
 * values the earlier ones left in m_v, such as the block count and the partial checksum. Failures
 * are reported through the session state, not by exceptions.
 */
#include "modules/petrel/data/CTernBilSession.h"

#include <algorithm>

#include "common/base/CDM.h"
#include "modules/kit/data/SessionRecord.h"

namespace petrel {

CTernBilSession::CTernBilSession() {
    Clear();
}

CTernBilSession::CTernBilSession(const int& number, const BYTE* data, const int& size, const void*,
                                 const unsigned long& currentSessionLength, int cardFlag) {
    Clear();
    SetNumber(static_cast<unsigned int>(number));
    SetDataOrigin(cardFlag == 1 ? ORIGIN_MEMORY_CARD : ORIGIN_DEVICE);
    // Has to be set before the blocks are parsed, because ParseBlocks uses it to decide whether to
    // add to the checksum.
    m_v.CurrentSessionLength = static_cast<UINT>(currentSessionLength);
    const std::size_t length = data && size > 0 ? static_cast<std::size_t>(size) : 0;

    // A buffer shorter than its header announces is a broken session, never a read past its end.
    if (!ParseHeader(data, length)) {
        SetState(SESSION_BAD_CHECKSUM);
        return;
    }
    // Session number 0 keeps its header only: no blocks, checksum verdict or statistics.
    if (GetNumber() == 0) return;
    std::size_t start = kHeaderSize;
    // Length 0 is a stored session. Length 1 has neither running sums nor a checksum verdict;
    // above 1 the sums sit between header and blocks.
    if (m_v.CurrentSessionLength > 1) {
        if (!ParseRunningSums(data, length)) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        start += kRunningSumsSize;
    }
    const std::size_t count = m_v.h.MinuteBlocNumber;
    if (count > 0) {
        // Dividing the remaining bytes avoids an overflowing product. For 60 blocks after the
        // 84-byte header, 564 bytes pass, while 563 leave room for only 59 and fail.
        if (length < start || (length - start) / kBlockSize < count) {
            SetState(SESSION_BAD_CHECKSUM);
            return;
        }
        ParseBlocks(data + start, count);
    }
    // Only a stored session carries a checksum; the one being recorded has none yet.
    if (m_v.CurrentSessionLength == 0) {
        // Only the low byte of the sum counts: 0x1A3 is compared as 0xA3. A match makes the
        // session valid only if no other state was set before.
        m_v.PCSessionChecksum &= 0xFF;
        if (m_v.PCSessionChecksum != m_v.h.SessionChecksum)
            SetState(SESSION_BAD_CHECKSUM);
        else if (GetState() == SESSION_NOT_CHECKED)
            SetState(SESSION_VALID);
    }
    // Also reached after a checksum mismatch, so such a session still has its statistics.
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

// Resets the record values only; the base class's data and the session settings keep theirs.
void CTernBilSession::Clear() {
    m_v = Values{};
}

bool CTernBilSession::ParseHeader(const BYTE* q, std::size_t size) {
    if (!modkit::ReadBilevelHeader(q, size, m_v.h, m_v.PCSessionChecksum)) return false;
    m_v.start = modkit::ApplyBilevelHeader(*this, m_v.h);
    modkit::FillBilevelSnapshot(m_SessionSettings, m_v.h);
    m_SessionSettings.SetCalibrationFlag(m_v.h.CalibrationByte);
    return true;
}

// Takes the whole buffer, not the part after the header, and stores the sums in the header
// structure, where the getters find them.
bool CTernBilSession::ParseRunningSums(const BYTE* q, std::size_t size) {
    return modkit::ReadBilevelRunningSums(q, size, m_v.h);
}

// The caller must have checked that all blocks fit. Every channel gets one entry per minute, so an
// index means the same minute in each.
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

        const std::size_t rateBin = m_v.stats.Add(i, rate, spontaneous, leak);
        // Volumes are only summed per rate bin here; ProcessPercentage turns them into means.
        m_v.VolumePerRate[rateBin] += volume;
        volumeTotal += volume;
        if ((b[CHANNEL_FLAGS2] & 0x80) == 0) {
            // One byte packs both counts: 0x23 adds 3 obstructive and 2 central events.
            m_v.AH_OBSNumber_HR += b[CHANNEL_APNEA] & 0x0F;
            m_v.AH_CNTNumber_HR += b[CHANNEL_APNEA] >> 4;
        }

        // The change is dated at the end of its minute: with a start at 22:00, block index 4 gives
        // 22:05.
        if (b[CHANNEL_FLAGS1] & 0x80)
            m_v.DatesChangeSettings.Add(start + CMyOleDateTimeSpan(0, 0, static_cast<int>(i + 1), 0));
        m_v.MaxSessionVolum = std::max<int>(m_v.MaxSessionVolum, volume);
        m_v.MinSessionVolum = std::min<int>(m_v.MinSessionVolum, volume);
    }
    m_v.AHNumber_HR = m_v.AH_OBSNumber_HR + m_v.AH_CNTNumber_HR;
    // Integer division drops the fraction: volumes 40, 41 and 41 give 40.
    if (count > 0) m_v.VolumeMoyenSeance = volumeTotal / static_cast<UINT>(count);
}

// Must run once only, and the volume means come before Finish, because they need the bins as
// minute counts and Finish makes them percentages. A sum of 90 over 3 minutes gives 30; empty bins
// give 0.
void CTernBilSession::ProcessPercentage() {
    const std::size_t minutes = m_v.Channels[CHANNEL_RESP_RATE].size();
    if (minutes == 0) return;
    for (std::size_t i = 0; i < kRateBinCount; ++i)
        m_v.VolumePerRate[i] =
            m_v.stats.RateBins[i] != 0 ? CDM::Round(m_v.VolumePerRate[i] / m_v.stats.RateBins[i]) : 0;
    m_v.stats.Finish(minutes);
}

double CTernBilSession::GetAverageRespRate(CMyOleDateTime from, CMyOleDateTime to) const {
    return modkit::WindowRespRate(GetDateTime(), GetGlobalDuration(), m_v.h.FrequenceMoyenneSeance,
                                  m_v.Channels[CHANNEL_RESP_RATE], from, to);
}

// The minute channels and derived statistics are not compared here, so a difference in them alone
// goes unnoticed by this class.
bool CTernBilSession::operator!=(const CTernBilSession& other) const {
    const bool same = !CTernBaseSession::operator!=(other) && modkit::SameBilevelHeader(m_v.h, other.m_v.h) &&
                      m_v.CurrentSessionLength == other.m_v.CurrentSessionLength &&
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
