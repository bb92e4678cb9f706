#pragma once
// The memory download of a device screen, whatever the platform. The user-interface thread
// starts it with the worker paused and from then on only asks: the worker's download mode makes
// the platform's preparation in its first cycle (the module's small reads and the image head),
// then reads the device memory a block a cycle, and posts the end once the last block is in or
// once the user has cancelled; Cancel and Back are taken between two blocks and never wait on the
// line. The user-interface thread takes the image only when the worker is paused again in the end
// step. A platform gives the preparation (its head, where the memory starts and how long it is).
//
// The counters and the progress are atomic: the worker writes them while the user-interface
// thread shows them. A download is complete only when every unit of its length has arrived behind
// the head and nobody cancelled it.

#include <atomic>
#include <cstddef>

#include "modules/kit/device/DeviceWorker.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

class CommonCommandSet;

// A download split into whole blocks and a remainder.
struct DownloadCounters {
    static constexpr UINT kBlockUnits = 0x4000;

    UINT blockSize = kBlockUnits;
    UINT blockCount = 0;
    UINT remainder = 0;
    UINT nextAddress = 0;
    UINT blockIndex = 0;

    // The counters of a download of `length` units from `start`.
    static DownloadCounters Split(UINT length, UINT start, UINT blockSize = kBlockUnits);
    // The progress range's upper end: one step for each block and one for the end.
    static int ProgressUpper(const DownloadCounters& c) { return static_cast<int>(c.blockCount + 1); }
    // Every unit of `length` (two bytes each) has arrived behind a head of `headSize` bytes.
    static bool IsComplete(const CByteArray& image, std::size_t headSize, UINT length);
};

// Where a device keeps the previous-session pointer in the running session's record: the byte
// offsets of its high and low 16-bit words (each high byte first).
struct SessionPointerLayout {
    std::size_t highWord;
    std::size_t lowWord;
};

// The pointer from the running session's record; false when the record is too short to hold it
// (the pointer is then 0).
bool PreviousSessionPointer(const CByteArray& record, const SessionPointerLayout& layout, UINT& pointer);

class MemoryDownload {
public:
    // What the device screen gives the download.
    class Host {
    public:
        virtual ~Host() = default;
        // On the worker thread, before the head: the module's own reads (identity, counters,
        // configuration, compliance) into the copy of its data the end step takes.
        virtual void ReadDownloadValues() = 0;
        // On the worker thread: the image replaced by its head, then each block appended.
        virtual void ReplaceImage(const CByteArray& head) = 0;
        virtual void AppendToImage(const CByteArray& block) = 0;
        // Posts a command to the device screen (never sends: the worker never waits on it).
        virtual void PostToView(UINT command) = 0;
    };

    struct Config {
        std::size_t headSize;  // bytes of the platform's image head
        UINT blockUnits = DownloadCounters::kBlockUnits;
        DWORD rest = 100;          // ms before each cycle
        DWORD echoTimeout = 2000;  // ms, the echo while the end is awaited
        UINT progressCommand = 10028;
        UINT endCommand = 10544;
    };

    // Progress steps a block: the bar moves while a block comes, not only once it is in.
    static constexpr int kStepsPerBlock = 64;

    MemoryDownload(const MemoryDownload&) = delete;
    MemoryDownload& operator=(const MemoryDownload&) = delete;
    virtual ~MemoryDownload() = default;

    // User-interface thread, worker paused: a new download from nothing.
    void Begin();
    // User-interface thread: no further block is read and the end is posted. False when it was
    // asked for already.
    bool Cancel();
    // The end step has run (or the download was given up): nothing of it is current.
    void Finish();

    // The worker's download cycle.
    void RunCycle();

    bool IsRunning() const { return m_bRunning.load(); }
    bool IsCancelled() const { return m_bCancelled.load(); }
    // The worker has posted the end (the last block is in, or the cancel reached it).
    bool IsEndPosted() const { return m_bEndPosted.load(); }
    // The head and the small reads are done.
    bool IsPrepared() const { return m_bPrepared.load(); }
    UINT Length() const { return m_nLength.load(); }
    DownloadCounters Counters() const;

    // Any thread: the progress bar's range and position, in steps.
    int ProgressUpper() const;
    int ProgressPosition() const;

    // User-interface thread, worker paused: `image` is the whole download and nobody cancelled.
    bool IsComplete(const CByteArray& image) const;

protected:
    MemoryDownload(Host& host, CommonCommandSet& commands, DeviceWorker& worker, const Config& config);

    // On the worker thread, in the first cycle: the module's reads, the head handed to the host,
    // then Plan with the memory to read. A link failure leaves it.
    virtual void Prepare() = 0;
    // The memory to read: `length` units from `start`.
    void Plan(UINT length, UINT start);

    Host& m_host;
    CommonCommandSet& m_commands;

private:
    void ReadBlock(UINT units);
    void PostEnd();

    DeviceWorker& m_worker;
    Config m_config;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bPrepared{false};
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bEndPosted{false};
    std::atomic<UINT> m_nLength{0};
    std::atomic<UINT> m_nBlockSize{DownloadCounters::kBlockUnits};
    std::atomic<UINT> m_nBlockCount{0};
    std::atomic<UINT> m_nRemainder{0};
    std::atomic<UINT> m_nNextAddress{0};
    std::atomic<UINT> m_nBlockIndex{0};
    // Units of the block being read, 0 between blocks.
    std::atomic<UINT> m_nReadingUnits{0};
};

}  // namespace modkit
