#include "modules/kit/tern/device/MemoryDownload.h"

#include <algorithm>

#include "modules/kit/link/CommonCommandSet.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit::tern {

MemoryDownload::MemoryDownload(Host& host, CommonCommandSet& commands, DeviceWorker& worker, const Config& config)
    : m_host(host), m_commands(commands), m_worker(worker), m_config(config) {}

void MemoryDownload::Begin() {
    m_bPrepared = false;
    m_bCancelled = false;
    m_bEndPosted = false;
    m_nLength = 0;
    m_nBlockSize = m_config.blockWords;
    m_nBlockCount = 0;
    m_nRemainder = 0;
    m_nNextAddress = 0;
    m_nBlockIndex = 0;
    m_nReadingWords = 0;
    m_bRunning = true;
}

bool MemoryDownload::Cancel() {
    if (!m_bRunning || m_bEndPosted) return false;
    return !m_bCancelled.exchange(true);
}

void MemoryDownload::Finish() {
    m_bRunning = false;
    m_nReadingWords = 0;
}

DownloadImage::Counters MemoryDownload::Counters() const {
    DownloadImage::Counters c;
    c.blockSize = m_nBlockSize;
    c.blockCount = m_nBlockCount;
    c.remainder = m_nRemainder;
    c.nextAddress = m_nNextAddress;
    c.blockIndex = m_nBlockIndex;
    return c;
}

int MemoryDownload::ProgressUpper() const {
    return kStepsPerBlock * DownloadImage::ProgressUpper(Counters());
}

int MemoryDownload::ProgressPosition() const {
    int position = kStepsPerBlock * static_cast<int>(m_nBlockIndex.load());
    if (const UINT words = m_nReadingWords.load(); words != 0) {
        const unsigned long long received = m_commands.GetTransferProgress();
        const auto part = static_cast<int>(received * kStepsPerBlock / (2ull * words));
        position += std::min(part, kStepsPerBlock - 1);
    }
    return std::min(position, ProgressUpper());
}

bool MemoryDownload::IsComplete(const CByteArray& image) const {
    return !m_bCancelled && m_bPrepared && DownloadImage::IsComplete(image, m_nLength);
}

void MemoryDownload::RunCycle() {
    if (m_worker.Rest(m_config.rest)) return;
    if (!m_bPrepared) {
        Prepare();
        return;
    }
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
        m_nNextAddress += m_nBlockSize;
        ++m_nBlockIndex;
        m_host.PostToView(m_config.progressCommand);
    } else if (m_nRemainder != 0) {
        ReadBlock(m_nRemainder);
        ++m_nBlockIndex;
        m_host.PostToView(m_config.progressCommand);
        PostEnd();
    } else {
        ++m_nBlockIndex;
        PostEnd();
    }
}

void MemoryDownload::Prepare() {
    m_host.ReadDownloadValues();
    DownloadImage::Head head;
    UINT start = 0;
    m_commands.GetSRAMSizeAdr(head.length, head.ringStart, head.ringLength, head.currentSession, start);
    head.start = start;
    const DownloadImage::Counters counters = DownloadImage::Split(head.length, start, m_config.blockWords);

    int sessionWords = 0;
    m_commands.GetSessionSize(sessionWords);
    head.sessionSize = static_cast<BYTE>(sessionWords);

    UINT currentSize = 0;
    UINT currentAddress = 0;
    m_commands.GetSizeAdrCurrentSession(currentSize, currentAddress);
    CByteArray header;
    m_commands.GetRAMdata(0, currentAddress, currentSize, header);
    // A header too short for the pointer leaves it 0: the parse then finds no session.
    DownloadImage::PreviousSessionPointer(header, m_config.pointer, head.previousSession);

    m_commands.GetAllDataAddress(head.dataAddresses);
    m_commands.GetRAMFlashDateBufferInfo(head.flashDate);
    m_commands.GetSettingsStackInfoBuffer(head.settingsStack);
    m_commands.GetFlowBufferInfo(head.flowInfo);
    CByteArray image;
    if (!WriteDeviceImageHead(head, image)) m_commands.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    m_host.ReplaceImage(image);

    m_nLength = head.length;
    m_nBlockSize = counters.blockSize;
    m_nBlockCount = counters.blockCount;
    m_nRemainder = counters.remainder;
    m_nNextAddress = counters.nextAddress;
    m_nBlockIndex = counters.blockIndex;
    m_bPrepared = true;
    m_host.PostToView(m_config.progressCommand);
}

void MemoryDownload::ReadBlock(UINT words) {
    CByteArray block;
    m_commands.ResetTransferProgress();
    m_nReadingWords = words;
    try {
        m_commands.GetRAMdata(0, m_nNextAddress, words, block);
    } catch (...) {
        m_nReadingWords = 0;
        throw;
    }
    m_nReadingWords = 0;
    m_host.AppendToImage(block);
}

void MemoryDownload::PostEnd() {
    m_bEndPosted = true;
    m_host.PostToView(m_config.endCommand);
}

}  // namespace modkit::tern
