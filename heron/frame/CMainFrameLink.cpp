// The frame's link: the worker made on the connection button, its detection watched tick by
// tick, the device module loaded for what it found, and the connection ended again.

#include <thread>

#include "common/base/HeronMessages.h"
#include "common/base/LinkSettingsFile.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/Sync.h"
#include "platform/core/TextParse.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

constexpr UINT kTextNotManaged = 2027;
constexpr UINT kTextNoConnection = 2363;
// WaitTimerTick gives up after this long: a timer message that never comes must not hang the
// program (the tick comes every 500 ms).
constexpr DWORD kTickWaitLimitMs = 2000;

constexpr UINT kTextPortMissing = 2361;  // "Serial port does not exist."
constexpr UINT kTextPortInUse = 2362;    // "Serial port still in use."

void ShowText(CWnd* owner, UINT id) {
    platform::ui::ShowMessageBox(owner, CString(platform::LoadStringOrEmpty(id).c_str()), CString(), MB_OK);
}

// The port the link settings file names for its link, and the device it stands for:
// "COM3 (/dev/ttyUSB0)"; empty for the USB bridge, which has no port name.
CString ConfiguredPort() {
    namespace link = common::linksettings;
    const int portType =
        GetPrivateProfileInt(link::kSection, link::kPortType, link::kDefaultPortType, link::FilePath());
    if (portType == link::kPortTypeUsb) return CString();
    const bool external = portType == link::kPortTypeExternal;
    TCHAR name[link::kPortChars + 1] = {};
    GetPrivateProfileString(link::kSection, external ? link::kExternalPort : link::kPort,
                            external ? link::kDefaultExternalPort : link::kDefaultPort, name, link::kPortChars + 1,
                            link::FilePath());
    CString port(name);
    const std::string device = platform::SerialDeviceForNumber(link::PortIndexFromText(port) + 1);
    port += u" (";
    port += device.empty() ? CString(u"-") : CString::FromUtf8(device);
    port += u")";
    return port;
}

// A failure to open the port names the port, so that the user knows which one to check.
void ShowLinkFailure(CWnd* owner, UINT id) {
    CString text(platform::LoadStringOrEmpty(id).c_str());
    if (id == kTextPortMissing || id == kTextPortInUse)
        if (const CString port = ConfiguredPort(); !port.IsEmpty()) text += u"\n" + port;
    platform::ui::ShowMessageBox(owner, text, CString(), MB_OK);
}

}  // namespace

int CMainFrame::Connect() {
    CWaitCursor wait;
    if (CView* view = GetActiveView())
        if (view->SendMessage(UM_STOP_DOWNLOAD, UM_TASK_DEVICE, 0) == 1) return 0;
    if (m_pLinkWorker) {
        Disconnect();
        return 1;
    }
    ShowPatientManager();
    if (CView* view = GetActiveView())
        if (view->SendMessage(UM_SHOW_PAGE, kPageHome, 0) == -1) return -1;
    m_nLinkState = kLinkMade;
    m_pLinkWorker = std::make_unique<ProtocolRSThread>();
    for (int attempt = 0; attempt < kThreadAttempts; ++attempt) {
        m_pLinkWorker->CreateDeviceThread(static_cast<CSerialLink::SerialPortType>(m_nPortType));
        if (m_pLinkWorker->IsBegin()) {
            m_pLinkWorker->SetType(ProtocolRSThread::THREAD_IDLE);
            StartTimer();
            return 0;
        }
        // A port that does not exist does not come within the attempts: told at once.
        if (m_pLinkWorker->m_uMsgStrID.load() == kTextPortMissing) break;
        Sleep(kThreadRetryMs);
    }
    const UINT message = m_pLinkWorker->m_uMsgStrID.load();
    EndLinkWorker();
    ShowLinkFailure(this, message);
    // The task bar clears its marks and posts 1120 back: the home page.
    m_wndTaskBar.SendMessage(WM_COMMAND, kCmdHome, 0);
    return -1;
}

void CMainFrame::StartTimer() {
    m_nTickCount = 0;
    if (m_nTimer != 0) return;
    m_nTimer = SetTimer(kTimerId, kFirstTickMs);
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (m_nTimer == 0 || id != m_nTimer) {
        CFrameWnd::OnTimer(id);
        return;
    }
    CWaitCursor wait;
    KillTimer(m_nTimer);
    m_nTimer = 0;
    ++m_nTickCount;
    if (m_pLinkWorker) {
        switch (m_nLinkState) {
            case kLinkMade:
                if (m_pLinkWorker->GetType() == ProtocolRSThread::THREAD_IDLE) {
                    m_pLinkWorker->SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
                    if (!m_pLinkWorker->GetRunState())
                        m_pLinkWorker->RunThread();
                    else if (!m_pLinkWorker->GetBusyState())
                        m_pLinkWorker->Start();
                }
                m_nLinkState = kLinkDetecting;
                break;
            case kLinkDetecting: {
                if (m_pLinkWorker->GetType() != ProtocolRSThread::THREAD_IDLE) break;
                if (auto* manager = dynamic_cast<PatientMgrView*>(GetActiveView())) manager->StopSearchAnimation();
                if (const UINT message = m_pLinkWorker->m_uMsgStrID.exchange(0); message != 0) {
                    ShowLinkFailure(this, message);
                    m_nLinkState = kLinkFailed;
                    break;
                }
                m_nLinkId = m_pLinkWorker->GetDeviceType();
                m_strModuleName.Empty();
                if (m_nLinkId == -1) {
                    m_nLinkState = kLinkFailed;
                    ShowText(this, kTextNoConnection);
                    break;
                }
                bool found = false;
                for (size_t row = 0; row + 2 < m_deviceTable.size(); row += 3)
                    if (_wtoi(m_deviceTable[row]) == m_nLinkId) {
                        m_strModuleName = m_deviceTable[row + 1];
                        found = true;
                        break;
                    }
                if (!found) {
                    if (CHeronMainDoc* doc = Document())
                        doc->MessageBoxByID(kTextNotManaged, 0, CHeronMainDoc::kPictureDeviceNotManaged, false);
                    m_nLinkState = kLinkFailed;
                    break;
                }
                m_nLinkState = LoadDeviceModule("InitDll") == 0 ? kLinkConnected : kLinkFailed;
                break;
            }
            default:
                break;
        }
        if (m_nLinkState == kLinkFailed) EndLinkWorker();
    }
    if (m_nTimer == 0) m_nTimer = SetTimer(kTimerId, kTickMs);
    CFrameWnd::OnTimer(id);
}

void CMainFrame::EndLinkWorker() {
    if (!m_pLinkWorker) return;
    m_pLinkWorker->Kill();
    m_pLinkWorker.reset();
    // However the connection ended (the button, a lost link, no device found), the button no
    // longer shows it as made.
    if (m_wndTaskBar.GetSafeHwnd()) m_wndTaskBar.ConnectionEnded();
}

int CMainFrame::Disconnect() {
    if (!m_pLinkWorker) return 1;
    const bool connected = m_nLinkState == kLinkConnected;
    m_nLinkState = kLinkDisconnecting;
    WaitTimerTick();
    m_pLinkWorker->Stop();
    m_pLinkWorker->SetType(ProtocolRSThread::THREAD_IDLE);
    if (connected) {
        if (CView* view = GetActiveView()) view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
        m_strModuleName.Empty();
        SwitchView(RUNTIME_CLASS(PatientMgrView));
        if (m_hModule) FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
    EndLinkWorker();
    if (connected)
        if (CView* view = GetActiveView()) view->SendMessage(UM_SHOW_PAGE, kPageHome, 0);
    return 0;
}

void CMainFrame::WaitTimerTick() {
    if (m_nTimer == 0) return;
    const DWORD start = GetTickCount();
    MSG msg{};
    // Bounded: a tick that does not come within the limit is given up on.
    while (GetTickCount() - start < kTickWaitLimitMs) {
        if (PeekMessage(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_nTimer = 0;
}
