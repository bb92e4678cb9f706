/*
 * Splits a device memory range into blocks and reads one block per worker cycle, passing each to
 * the host for the image. Begin clears the state, then RunCycle calls Prepare until Plan has set
 * the counters, reads the blocks and the remainder, and posts the end once. After that it only
 * echoes. The worker and the screen share nothing but atomics, so Cancel just raises a flag that a
 * later cycle acts on.
 */
#include "modules/kit/device/MemoryDownload.h"

#include <algorithm>

#include "modules/kit/link/CommonCommandSet.h"

namespace modkit {

DownloadCounters DownloadCounters::Split(UINT length, UINT start, UINT blockSize) {
    DownloadCounters c;
    c.blockSize = blockSize == 0 ? kBlockUnits : blockSize;
    // Length 0x9000 with blocks of 0x4000 gives 2 blocks and a remainder of 0x1000.
    c.blockCount = length / c.blockSize;
    c.remainder = length % c.blockSize;
    c.nextAddress = start;
    c.blockIndex = 0;
    return c;
}

bool DownloadCounters::IsComplete(const CByteArray& image, std::size_t headSize, UINT length) {
    // The 2ull widens the product, since a length of 0x80000000 or more would wrap in 32 bits.
    return static_cast<unsigned long long>(image.GetSize()) == headSize + 2ull * length;
}

bool PreviousSessionPointer(const CByteArray& record, const SessionPointerLayout& layout, UINT& pointer) {
    pointer = 0;
    const std::size_t size = static_cast<std::size_t>(record.GetSize());
    if (layout.highWord + 2 > size || layout.lowWord + 2 > size) return false;
    const BYTE* b = record.GetData();
    pointer = static_cast<UINT>(b[layout.highWord]) << 24 | static_cast<UINT>(b[layout.highWord + 1]) << 16 |
              static_cast<UINT>(b[layout.lowWord]) << 8 | static_cast<UINT>(b[layout.lowWord + 1]);
    return true;
}

MemoryDownload::MemoryDownload(Host& host, CommonCommandSet& commands, DeviceWorker& worker, const Config& config)
    : m_host(host), m_commands(commands), m_worker(worker), m_config(config) {}

void MemoryDownload::Begin() {
    m_bPrepared = false;
    m_bCancelled = false;
    m_bEndPosted = false;
    m_nLength = 0;
    m_nBlockSize = m_config.blockUnits;
    m_nBlockCount = 0;
    m_nRemainder = 0;
    m_nNextAddress = 0;
    m_nBlockIndex = 0;
    m_nReadingUnits = 0;
    m_bRunning = true;
}

bool MemoryDownload::Cancel() {
    if (!m_bRunning || m_bEndPosted) return false;
    // The exchange returns the earlier value, so only the first request gets true.
    return !m_bCancelled.exchange(true);
}

void MemoryDownload::Finish() {
    m_bRunning = false;
    m_nReadingUnits = 0;
}

DownloadCounters MemoryDownload::Counters() const {
    DownloadCounters c;
    c.blockSize = m_nBlockSize;
    c.blockCount = m_nBlockCount;
    c.remainder = m_nRemainder;
    c.nextAddress = m_nNextAddress;
    c.blockIndex = m_nBlockIndex;
    return c;
}

int MemoryDownload::ProgressUpper() const {
    return kStepsPerBlock * DownloadCounters::ProgressUpper(Counters());
}

int MemoryDownload::ProgressPosition() const {
    int position = kStepsPerBlock * static_cast<int>(m_nBlockIndex.load());
    // Loaded once, so the value tested against 0 is the one divided by, even if the worker clears
    // it meanwhile.
    if (const UINT units = m_nReadingUnits.load(); units != 0) {
        const unsigned long long received = m_commands.GetTransferProgress();
        const auto part = static_cast<int>(received * kStepsPerBlock / (2ull * units));
        // Capped at 63 of 64 steps: the last one is shown only when the block index moves on.
        position += std::min(part, kStepsPerBlock - 1);
    }
    return std::min(position, ProgressUpper());
}

bool MemoryDownload::IsComplete(const CByteArray& image) const {
    // Without the prepared test, a bare head with length still 0 would pass as complete.
    return !m_bCancelled && m_bPrepared && DownloadCounters::IsComplete(image, m_config.headSize, m_nLength);
}

void MemoryDownload::Plan(UINT length, UINT start) {
    const DownloadCounters counters = DownloadCounters::Split(length, start, m_config.blockUnits);
    m_nLength = length;
    m_nBlockSize = counters.blockSize;
    m_nBlockCount = counters.blockCount;
    m_nRemainder = counters.remainder;
    m_nNextAddress = counters.nextAddress;
    m_nBlockIndex = counters.blockIndex;
    // Set after the counters, so a thread that sees it true also sees them filled.
    m_bPrepared = true;
    m_host.PostToView(m_config.progressCommand);
}

void MemoryDownload::RunCycle() {
    if (m_worker.Rest(m_config.rest)) return;
    if (!m_bPrepared) {
        Prepare();
        return;
    }
    // Tested before the cancel flag, otherwise a cancelled download would post its end again every
    // cycle.
    if (m_bEndPosted) {
        // Everything is in (or the user cancelled); the view has not paused the worker yet.
        m_commands.Echo(m_config.echoTimeout);
        m_worker.Rest(m_config.rest);
        return;
    }
    if (m_bCancelled) {
        PostEnd();
        return;
    }
    const UINT index = m_nBlockIndex;
    const UINT count = m_nBlockCount;
    if (index < count) {
        ReadBlock(m_nBlockSize);
        // Moves only after the read returned, so a throw leaves address and index on the same
        // block.
        m_nNextAddress += m_nBlockSize;
        ++m_nBlockIndex;
        m_host.PostToView(m_config.progressCommand);
    } else if (m_nRemainder != 0) {
        ReadBlock(m_nRemainder);
        ++m_nBlockIndex;
        m_host.PostToView(m_config.progressCommand);
        PostEnd();
    } else {
        // Reached when the length is an exact multiple of the block size, or 0; the extra step
        // brings the index to blockCount + 1, the bar's upper end.
        ++m_nBlockIndex;
        PostEnd();
    }
}

void MemoryDownload::ReadBlock(UINT units) {
    CByteArray block;
    // Reset before the units are published, or the previous block's count would be measured
    // against this one.
    m_commands.ResetTransferProgress();
    m_nReadingUnits = units;
    try {
        m_commands.GetRAMdata(0, m_nNextAddress, units, block);
    } catch (...) {
        m_nReadingUnits = 0;
        throw;
    }
    m_nReadingUnits = 0;
    m_host.AppendToImage(block);
}

void MemoryDownload::PostEnd() {
    // Raised before posting, so the view finds it set when the command arrives.
    m_bEndPosted = true;
    m_host.PostToView(m_config.endCommand);
}

}  // namespace modkit
