/*
 * Prepares a Tern download on top of the kit's generic one. The constructor passes the timing,
 * block size and commands to the base and keeps only the pointer layout. Prepare queries the
 * device, builds the image head from the answers, hands it to the host and then plans the block
 * reads.
 */
#include "modules/kit/tern/device/MemoryDownload.h"

#include "modules/kit/link/CommonCommandSet.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit::tern {

MemoryDownload::MemoryDownload(Host& host, CommonCommandSet& commands, DeviceWorker& worker, const Config& config)
    : modkit::MemoryDownload(host, commands, worker,
                             {DownloadImage::kHeadSize, config.blockWords, config.rest, config.echoTimeout,
                              config.progressCommand, config.endCommand}),
      m_pointer(config.pointer) {}

void MemoryDownload::Prepare() {
    m_host.ReadDownloadValues();
    DownloadImage::Head head;
    UINT start = 0;
    m_commands.GetSRAMSizeAdr(head.length, head.ringStart, head.ringLength, head.currentSession, start);
    head.start = start;

    int sessionWords = 0;
    m_commands.GetSessionSize(sessionWords);
    head.sessionSize = static_cast<BYTE>(sessionWords);

    UINT currentSize = 0;
    UINT currentAddress = 0;
    // The size and address come first because the header read just below depends on them.
    m_commands.GetSizeAdrCurrentSession(currentSize, currentAddress);
    CByteArray header;
    m_commands.GetRAMdata(0, currentAddress, currentSize, header);
    // A header too short for the pointer leaves it 0: the parse then finds no session.
    DownloadImage::PreviousSessionPointer(header, m_pointer, head.previousSession);

    m_commands.GetAllDataAddress(head.dataAddresses);
    m_commands.GetRAMFlashDateBufferInfo(head.flashDate);
    m_commands.GetSettingsStackInfoBuffer(head.settingsStack);
    m_commands.GetFlowBufferInfo(head.flowInfo);
    CByteArray image;
    // Checked before the host's image is replaced, so a head that could not be written is not
    // handed over.
    if (!WriteDeviceImageHead(head, image)) m_commands.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    m_host.ReplaceImage(image);
    // Planned with the same length and start as the head records, so the blocks read match what
    // the head describes.
    Plan(head.length, start);
}

}  // namespace modkit::tern
