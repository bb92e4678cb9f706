/*
 * Runs the Morvane preparation of a memory download: small reads over the link fill an image head,
 * then the bulk copy is planned. The constructor passes the block size, rest and commands to the
 * kit's base class. The memory size read first serves twice, as the copy length in the head and as
 * the length given to the plan, so the two agree.
 */
#include "modules/kit/morvane/device/MemoryDownload.h"

#include "modules/kit/morvane/link/MorvaneCommandSet.h"

namespace modkit::morvane {

MemoryDownload::MemoryDownload(Host& host, MorvaneCommandSet& commands, DeviceWorker& worker, const Config& config)
    : modkit::MemoryDownload(host, commands, worker,
                             {DownloadImageHead::kSize, DownloadCounters::kBlockUnits, config.rest, 2000,
                              config.progressCommand, config.endCommand}),
      m_morvane(commands),
      m_previousPointer(config.previousPointer) {}

void MemoryDownload::Prepare() {
    m_host.ReadDownloadValues();
    DownloadImageHead head;
    UINT size = 0;
    UINT ringStart = 0;
    UINT ringLength = 0;
    UINT newestEnd = 0;
    m_morvane.GetSRAMSizeAdr(size, ringStart, ringLength, newestEnd);
    head.copyStart = kCopyStart;
    head.copyUnits = size;
    head.sessionArea = ringStart;
    head.fourth = ringLength;
    head.sessionEnd = newestEnd;

    int sessionSize = 0;
    m_morvane.GetSessionSize(sessionSize);
    head.headerFields = static_cast<BYTE>(sessionSize);

    UINT currentSize = 0;
    UINT currentAddress = 0;
    m_morvane.GetSizeAdrCurrentSession(currentSize, currentAddress);
    CByteArray record;
    m_morvane.GetRAMdata(0, currentAddress, currentSize, record);
    // A record too short for the pointer leaves it 0: the parse then finds no session.
    UINT previous = 0;
    PreviousSessionPointer(record, m_previousPointer, previous);
    head.lastSession = previous;

    CByteArray layout;
    m_morvane.GetAllDataAddress(layout);
    // A reply longer than the head's array is cut; a shorter one leaves the remaining bytes as the
    // head initialised them.
    for (std::size_t i = 0; i < head.layout.size() && static_cast<INT_PTR>(i) < layout.GetSize(); ++i)
        head.layout[i] = layout[static_cast<INT_PTR>(i)];
    CByteArray image;
    WriteDownloadImageHead(head, image);
    // Set only once the reads above have returned, so one that throws leaves the previous head,
    // image and plan in place.
    m_head = head;
    m_host.ReplaceImage(image);
    Plan(size, kCopyStart);
}

}  // namespace modkit::morvane
