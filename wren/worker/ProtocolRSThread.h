#pragma once
// The link worker: a thread of its own that builds the link from the settings file, detects
// which device is connected, can keep it alive with echo frames, and lends its link to a device
// view. The user-interface thread pauses it (Stop) before using the link itself and resumes it
// (Start) afterwards; seven events order these hand-overs.
//
// Every hand-over wait is bounded: a worker that does not answer within the wait limit is noted
// in the diagnostic log and the call returns false, so that the caller can disconnect instead of
// hanging. The worker shares its state with this object, so that an object deleted while its
// worker still finishes a turn cannot pull that state from under it.

#include <atomic>
#include <memory>

#include "platform/core/CObject.h"
#include "platform/core/WinTypes.h"
#include "wren/link/CSerialLink.h"
#include "wren/protocol/NewProtocol.h"

class ProtocolRSThread : public CObject {
public:
    enum ThreadType : int {
        THREAD_IDLE = 0,         // waits 25 ms a turn
        THREAD_FIND_DEVICE = 1,  // one detection, then back to idle
        THREAD_ECHO = 2,         // an echo frame, then 25 ms, again and again
    };

    static constexpr DWORD kTurnPause = 25;            // ms
    static constexpr DWORD kEchoTimeout = 1000;        // ms
    static constexpr DWORD kDefaultWaitLimit = 60000;  // ms, longer than any turn can last

    ProtocolRSThread();
    ~ProtocolRSThread() override;
    ProtocolRSThread(const ProtocolRSThread&) = delete;
    ProtocolRSThread& operator=(const ProtocolRSThread&) = delete;

    // Builds the link from the settings file (the port type argument is not used) and starts
    // the worker, which waits for RunThread. A failed build leaves IsBegin false and the
    // failure's message id.
    virtual void CreateDeviceThread(CSerialLink::SerialPortType type);
    void RunThread();
    // Each returns false when the worker did not acknowledge within the wait limit (Start also
    // when the worker has ended).
    bool Start();
    bool Stop();
    bool Kill();
    // Lends the worker's link and port settings to another command set. A worker without a link
    // lends nothing and sets the message id to kNoLinkMessage.
    void SetThreadProtocol(NewProtocol* other);
    static constexpr UINT kNoLinkMessage = 2363;  // "No connection\nPlease verify the cable ..."

    bool IsBegin() const;
    bool GetRunState() const;
    bool GetBusyState() const;
    ThreadType GetType() const;
    void SetType(const ThreadType& type);
    int GetDeviceType() const;
    void SetDeviceType(const int& type);
    NewProtocol* GetProtocol() const;

    // How long Start, Stop and Kill wait for the worker, for every worker.
    static void SetWaitLimit(DWORD milliseconds);
    static DWORD GetWaitLimit();

    // The text id of the last failure's message, 0 when none; the caller reads and clears it.
    std::atomic<UINT>& m_uMsgStrID;
    // Set when a detection found a device.
    std::atomic<bool>& m_bDeviceFound;

    static std::atomic<int> m_nNbinstance;

private:
    struct Core;
    explicit ProtocolRSThread(std::shared_ptr<Core> core);
    static UINT WorkerProcedure(void* parameter);

    std::shared_ptr<Core> m_core;
};
