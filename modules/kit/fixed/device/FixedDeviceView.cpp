#include "modules/kit/fixed/device/FixedDeviceView.h"

#include <vector>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/kit/device/ServiceKey.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/RawConsole.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CSetSerialNumberDlg.h"
#include "wren/protocol/NewProtocol.h"
#include "wren/worker/ProtocolRSThread.h"

namespace modkit::fixed {

IMPLEMENT_DYNAMIC_NAMED(FixedDeviceView, "FixedDeviceView", CView)

FixedDeviceView::FixedDeviceView() {
    m_Font.CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, u"Arial");
    MapMessage(UM_SET_PROTOCOL_THREAD, &FixedDeviceView::OnSetProtocolThread);
    AddMessage(UM_SET_BASE_SETTING, [](WPARAM, LPARAM) { return LRESULT(0); });
    AddMessage(UM_GO_BACK, [](WPARAM, LPARAM) { return LRESULT(2); });
    MapCommand(ID_EMPTY_1033, &FixedDeviceView::OnActionAction1);
    MapCommand(ID_RAW_CONSOLE, &FixedDeviceView::OnRawConsole);
    MapCommand(ID_DEVICE_CONNECTION, &FixedDeviceView::OnDeviceConnection);
    MapCommand(ID_DEVICE_DISCONNECTION, &FixedDeviceView::OnDeviceDisconnection);
    MapCommand(ID_SAV_OPTIONS, &FixedDeviceView::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &FixedDeviceView::OnHiddenOptions);
}

FixedDeviceView::~FixedDeviceView() = default;

// ---- Window ---------------------------------------------------------------------------------

int FixedDeviceView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    m_pPage = NewMainPage();
    if (!m_pPage || !m_pPage->Create(nullptr, u"MainView", WS_CHILD | WS_VISIBLE, CRect(), this, kMainPageId))
        MessageBeep(MB_OK);
    return 0;
}

void FixedDeviceView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_ProgramFolder = platform::ProgramFolder();
    ArmTimer();
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->ShowWindow(SW_SHOW);
}

void FixedDeviceView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0 && m_pPage && m_pPage->GetSafeHwnd()) m_pPage->MoveWindow(0, 0, cx, cy);
}

void FixedDeviceView::ArmTimer() {
    if (m_nTimer == 0) m_nTimer = SetTimer(kTimerId, kTimerPeriod);
}

void FixedDeviceView::KillViewTimer() {
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void FixedDeviceView::OnTimer(UINT_PTR id) {
    if (id == m_nTimer && m_nTimer != 0) {
        KillViewTimer();
        ArmTimer();
        return;
    }
    CView::OnTimer(id);
}

void FixedDeviceView::OnPaint() {
    CPaintDC dc(this);  // validates; the page draws itself
}

void FixedDeviceView::OnDraw(CDC*) {}

void FixedDeviceView::OnDestroy() {
    CView::OnDestroy();
    // The worker is the main frame's: it is forgotten, not stopped.
    m_pProtocolThread = nullptr;
    KillViewTimer();
    m_Font.DeleteObject();
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
}

// ---- Link -----------------------------------------------------------------------------------

bool FixedDeviceView::StopWorker() {
    if (!m_pProtocolThread) return false;
    if (m_pProtocolThread->Stop()) return true;
    AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
    OnDeviceDisconnection();
    return false;
}

void FixedDeviceView::StartWorker() {
    if (m_pProtocolThread) m_pProtocolThread->Start();
}

LRESULT FixedDeviceView::OnSetProtocolThread(WPARAM wParam, LPARAM) {
    auto* worker = reinterpret_cast<ProtocolRSThread*>(wParam);
    if (!worker) {
        // The link goes with the connection: the command set keeps nothing of it.
        CommandSet().SetSerialLink(nullptr);
        m_pProtocolThread = nullptr;
        return 0;
    }
    m_pProtocolThread = worker;
    if (!StopWorker()) return 0;
    worker->SetThreadProtocol(&CommandSet());
    // A failure the detection left (or a worker without a link) is told, and the worker stays
    // stopped.
    if (const UINT message = worker->m_uMsgStrID.exchange(0); message != 0) {
        AfxMessageBox(LoadText(message), MB_OK);
        return 0;
    }
    try {
        worker->SetType(ProtocolRSThread::THREAD_IDLE);
        worker->Start();
    } catch (ProtocolException* e) {
        const UINT id = CommandSet().GetMsgStrID();
        e->Delete();
        if (id != 0) AfxMessageBox(LoadText(id), MB_OK);
    }
    return 0;
}

void FixedDeviceView::DisplayProtocolErrorMessage(ProtocolException* e) {
    const UINT id = CommandSet().GetMsgStrID();
    if (e) e->Delete();
    AfxMessageBox(LoadText(id), MB_OK);
    OnDeviceDisconnection();
}

void FixedDeviceView::OnActionAction1() {
    if (!StopWorker()) return;
    const bool idle = m_pProtocolThread->GetType() == ProtocolRSThread::THREAD_IDLE;
    m_pProtocolThread->SetType(idle ? ProtocolRSThread::THREAD_ECHO : ProtocolRSThread::THREAD_IDLE);
    StartWorker();
}

void FixedDeviceView::OnDeviceConnection() {
    AfxMessageBox(u"CTernStdDevice::OnDeviceConnection : implementation à faire", MB_OK);
}

void FixedDeviceView::OnDeviceDisconnection() {
    KillViewTimer();
    if (m_pProtocolThread) {
        m_pProtocolThread->Stop();
        m_pProtocolThread->SetType(ProtocolRSThread::THREAD_IDLE);
        m_pProtocolThread->Start();
    }
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(UM_TASK_DEVICE, 0, 0);
}

// ---- Service --------------------------------------------------------------------------------

BOOL FixedDeviceView::PreTranslateMessage(MSG* msg) {
    if (TranslateServiceKey(*this, *msg, ID_SAV_OPTIONS, true)) return TRUE;
    return CView::PreTranslateMessage(msg);
}

void FixedDeviceView::OnSAVOptions() {
    if (!m_pProtocolThread) return;
    const service::AccessWord word(SettingsSection(), kServiceWordKey, kServiceWordDefault);
    if (!word.Ask(this)) return;
    ChangeSerialNumberAndCounter();
}

void FixedDeviceView::ChangeSerialNumberAndCounter() {
    bool online = false;
    if (!RunStopped([&] { online = ReadDeviceOnline(); })) return;
    if (online) {
        AfxMessageBox(LoadText(IDS_DEVICE) + u" ON", MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
        return;
    }
    NewProtocol& protocol = CommandSet();
    int hours = 0;
    int minutes = 0;
    CString serial;
    if (!RunStopped([&] {
            protocol.GetHourMeter(hours, minutes);
            serial = protocol.GetSerialNumber();
        }))
        return;
    CSetSerialNumberDlg dialog(this);
    dialog.SetSerialNumber(serial);
    dialog.SetHour(hours);
    dialog.SetMinute(minutes);
    if (dialog.DoModal() != IDOK) return;
    serial = dialog.GetSerialNumber().Left(kSerialLength);
    while (serial.GetLength() < kSerialLength) serial += u' ';
    dialog.GetTimeCounter(hours, minutes);
    CString counter;
    counter.Format(u"    CH: %05dh%02d", hours, minutes);
    if (common::ShowMessageDialog(kWarningKind, LoadText(IDS_CHANGE_SETTINGS), u"S/N: " + serial + counter,
                                  LoadText(IDS_CONTINUE), 1) != IDOK)
        return;
    RunStopped([&] {
        protocol.SetSerialNumber(serial);
        protocol.SetHourMeter(hours, minutes);
    });
}

void FixedDeviceView::OnHiddenOptions() {
    const service::AccessWord word(SettingsSection(), kHiddenWordKey, kHiddenWordDefault);
    if (word.Ask(this)) OnRawConsole();
}

void FixedDeviceView::OnRawConsole() {
    if (!StopWorker()) return;
    if (m_pProtocolThread->GetType() != ProtocolRSThread::THREAD_IDLE)
        m_pProtocolThread->SetType(ProtocolRSThread::THREAD_IDLE);
    CDlgEdit edit(this);
    edit.m_prompt = service::RawConsole::kPrompt;
    edit.m_maxLength = service::RawConsole::kBufferSize - 1;
    // A text that does not start with "@", or does not fit the command buffer, is not sent.
    if (edit.DoModal() == IDOK && service::RawConsole::IsSendable(edit.m_text)) {
        std::vector<BYTE> bytes;
        for (int i = 0; i < edit.m_text.GetLength(); ++i) bytes.push_back(static_cast<BYTE>(edit.m_text[i] & 0xFF));
        NewProtocol& protocol = CommandSet();
        CByteArray answer;
        try {
            protocol.SendCommand(bytes.data(), static_cast<DWORD>(bytes.size()));
            protocol.GetDataReceived(answer);
        } catch (ProtocolException* e) {
            const UINT id = protocol.GetMsgStrID();
            e->Delete();
            AfxMessageBox(LoadText(id), MB_OK);
            return;
        }
        AfxMessageBox(service::RawConsole::AnswerText(answer), MB_OK);
    }
    StartWorker();
}

}  // namespace modkit::fixed
