#include "wren/worker/ProtocolRSThread.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"

namespace {

std::atomic<DWORD> g_waitLimit{ProtocolRSThread::kDefaultWaitLimit};

// A wait of the user-interface side: bounded, and loud when the bound is reached.
bool WaitAck(CEvent& event, const char* what) {
    const DWORD limit = g_waitLimit.load();
    if (WaitForSingleObject(event, limit) == WAIT_OBJECT_0) return true;
    platform::Log(platform::LogLevel::Warning) << "link worker: no " << what << " after " << limit << " ms";
    return false;
}

}  // namespace

struct ProtocolRSThread::Core {
    std::atomic<bool> begun{false};
    std::atomic<bool> run{false};
    std::atomic<bool> busy{false};
    std::atomic<int> job{THREAD_IDLE};
    std::atomic<int> deviceType{-1};
    CEvent start;
    CEvent resume;
    CEvent runningAck;
    CEvent pauseRequest;
    CEvent pausedAck;
    CEvent exitRequest;
    CEvent exitedAck;
    std::atomic<UINT> msgStrID{0};
    std::atomic<bool> deviceFound{false};
    std::unique_ptr<NewProtocol> protocol;
    // The worker procedure has returned; the owner has gone without waiting for it.
    std::atomic<bool> ended{false};
    std::atomic<bool> abandoned{false};

    bool Stop() {
        // A worker that has ended holds the link no more: nothing to wait for.
        if (ended) busy = false;
        if (!busy || !begun) return true;
        pauseRequest.SetEvent();
        if (!WaitAck(pausedAck, "pause acknowledgement")) return false;
        busy = false;
        return true;
    }

    // The worker's own waits for the user-interface side: without limit, but given up when the
    // owner has gone.
    void WaitFromWorker(CEvent& event) {
        while (WaitForSingleObject(event, 1000) != WAIT_OBJECT_0)
            if (abandoned) return;
    }

    void Turn() {
        switch (job.load()) {
            case THREAD_FIND_DEVICE:
                if (protocol) {
                    // A detection starts from nothing, so that a failed one never reports the
                    // device of an earlier one.
                    msgStrID = 0;
                    deviceFound = false;
                    deviceType = -1;
                    try {
                        const int type = protocol->FindDevice();
                        deviceType = type;
                        if (type >= 0) deviceFound = true;
                    } catch (ProtocolException* e) {
                        msgStrID = protocol->GetMsgStrID();
                        e->Delete();
                    }
                }
                job = THREAD_IDLE;
                break;
            case THREAD_ECHO:
                if (protocol) {
                    try {
                        protocol->Echo(kEchoTimeout);
                    } catch (ProtocolException* e) {
                        msgStrID = protocol->GetMsgStrID();
                        throw;
                    }
                }
                Sleep(kTurnPause);
                break;
            default:
                Sleep(kTurnPause);
                break;
        }
    }

    void Procedure() {
        WaitFromWorker(start);
        for (;;) {
            if (abandoned || WaitForSingleObject(exitRequest, 0) == WAIT_OBJECT_0) break;
            if (WaitForSingleObject(pauseRequest, 0) == WAIT_OBJECT_0) {
                runningAck.ResetEvent();
                pausedAck.SetEvent();
                WaitFromWorker(resume);
                pauseRequest.ResetEvent();
                pausedAck.ResetEvent();
            }
            if (abandoned || WaitForSingleObject(exitRequest, 0) == WAIT_OBJECT_0) break;
            runningAck.SetEvent();
            try {
                Turn();
            } catch (CException* e) {
                // A failed turn parks the worker at its next pause point, until Start.
                pausedAck.SetEvent();
                Stop();
                e->Delete();
            } catch (const std::exception& e) {
                platform::Log(platform::LogLevel::Error) << "link worker: " << e.what();
                pausedAck.SetEvent();
                Stop();
            }
            runningAck.ResetEvent();
        }
        // Marked ended before the acknowledgement, so that nobody who sees the acknowledgement
        // taken waits for it again.
        ended = true;
        exitedAck.SetEvent();
    }
};

std::atomic<int> ProtocolRSThread::m_nNbinstance{0};

ProtocolRSThread::ProtocolRSThread() : ProtocolRSThread(std::make_shared<Core>()) {}

ProtocolRSThread::ProtocolRSThread(std::shared_ptr<Core> core)
    : m_uMsgStrID(core->msgStrID), m_bDeviceFound(core->deviceFound), m_core(std::move(core)) {
    m_core->start.ResetEvent();
    m_core->resume.ResetEvent();
    m_core->runningAck.ResetEvent();
    m_core->pauseRequest.ResetEvent();
    m_core->pausedAck.ResetEvent();
    m_core->exitRequest.ResetEvent();
    m_core->exitedAck.ResetEvent();
    ++m_nNbinstance;
}

ProtocolRSThread::~ProtocolRSThread() {
    Core& core = *m_core;
    if (core.begun && !core.ended) Kill();
    if (!core.begun || core.ended) {
        if (core.protocol) {
            try {
                core.protocol->Close();
            } catch (CException* e) {
                e->Delete();
            }
            core.protocol.reset();
        }
    } else {
        // The worker is still inside a turn; it ends at its next look at the events and
        // takes the link down with the shared state then.
        platform::Log(platform::LogLevel::Warning) << "link worker: deleted while its thread still runs";
        core.abandoned = true;
        core.exitRequest.SetEvent();
        core.start.SetEvent();
        core.resume.SetEvent();
    }
    --m_nNbinstance;
}

UINT ProtocolRSThread::WorkerProcedure(void* parameter) {
    std::shared_ptr<Core> core = std::move(*static_cast<std::shared_ptr<Core>*>(parameter));
    delete static_cast<std::shared_ptr<Core>*>(parameter);
    core->Procedure();
    return 0;
}

void ProtocolRSThread::CreateDeviceThread(CSerialLink::SerialPortType) {
    Core& core = *m_core;
    if (core.begun && !core.ended) return;  // one worker at a time
    core.begun = false;
    core.ended = false;
    core.protocol = std::make_unique<NewProtocol>();
    try {
        core.protocol->Build();
    } catch (ProtocolException* e) {
        core.msgStrID = core.protocol->GetMsgStrID();
        e->Delete();
        core.protocol.reset();
        return;
    }
    auto* parameter = new std::shared_ptr<Core>(m_core);
    if (AfxBeginThread(&WorkerProcedure, parameter) == nullptr) {
        delete parameter;
        platform::Log(platform::LogLevel::Error) << "link worker: no thread could be started";
        // The frame shows the worker's message; without one its box would be empty.
        core.msgStrID = kNoLinkMessage;
        return;
    }
    core.begun = true;
}

void ProtocolRSThread::RunThread() {
    m_core->start.SetEvent();
    m_core->run = true;
    m_core->busy = true;
}

bool ProtocolRSThread::Start() {
    Core& core = *m_core;
    if (core.ended) return false;  // nothing left to resume
    if (!core.begun || core.busy) return true;
    core.resume.SetEvent();
    if (!WaitAck(core.runningAck, "running acknowledgement")) return false;
    core.busy = true;
    return true;
}

bool ProtocolRSThread::Stop() {
    return m_core->Stop();
}

bool ProtocolRSThread::Kill() {
    Core& core = *m_core;
    if (!core.begun) return true;
    core.exitRequest.SetEvent();
    core.start.SetEvent();
    core.resume.SetEvent();
    if (!core.ended && !WaitAck(core.exitedAck, "exit acknowledgement")) return false;
    core.run = false;
    return true;
}

void ProtocolRSThread::SetThreadProtocol(NewProtocol* other) {
    if (!other) return;
    m_core->msgStrID = 0;
    NewProtocol* own = m_core->protocol.get();
    // Without a link to share the view cannot reach the device: it must say so, not go on mute.
    if (!own || !own->GetSerialLink()) {
        other->SetSerialLink(nullptr);
        m_core->msgStrID = kNoLinkMessage;
        return;
    }
    other->SetSerialLink(own->GetSerialLink());
    other->CopyPortParam(own);
}

bool ProtocolRSThread::IsBegin() const {
    return m_core->begun;
}
bool ProtocolRSThread::GetRunState() const {
    return m_core->run;
}
bool ProtocolRSThread::GetBusyState() const {
    return m_core->busy;
}
ProtocolRSThread::ThreadType ProtocolRSThread::GetType() const {
    return static_cast<ThreadType>(m_core->job.load());
}
void ProtocolRSThread::SetType(const ThreadType& type) {
    m_core->job = type;
}
int ProtocolRSThread::GetDeviceType() const {
    return m_core->deviceType;
}
void ProtocolRSThread::SetDeviceType(const int& type) {
    m_core->deviceType = type;
}
NewProtocol* ProtocolRSThread::GetProtocol() const {
    return m_core->protocol.get();
}

void ProtocolRSThread::SetWaitLimit(DWORD milliseconds) {
    g_waitLimit = milliseconds;
}
DWORD ProtocolRSThread::GetWaitLimit() {
    return g_waitLimit;
}
