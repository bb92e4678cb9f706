// The device screen's tools the service and hidden menus call: the serial number and hour
// counter, the settings-stack reader and the raw command console.

#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/service/RawConsole.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

constexpr UINT kWarningKind = 2628;
constexpr UINT kChangeSettingsText = 2127;
constexpr UINT kContinueText = 2128;
constexpr int kSerialLength = 20;
constexpr UINT kHourMeterLimit = 65535;
constexpr int kStackEntryBytes = 24;

}  // namespace

void CTernAutoDevice::OnRealTimeAcq() {
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    m_Pages.ShowRealTimePage(SW_SHOW);
    RunPaused([this] {
        m_Protocol.Reset10secondRealTimeBufferCounter();
        EmptyStreamBuffer();
        m_Pages.SetStreamBuffer(&StreamBuffer());
        Worker().SetMode(MODE_REAL_TIME);
    });
}

void CTernAutoDevice::OnSampling() {
    m_bStreaming = false;
    CDlgSetStreamingMode dialog(this);
    if (dialog.DoModal() != IDOK) return;
    m_bStreaming = dialog.m_Streaming != 0;
    m_Pages.SetSamplingStreaming(m_bStreaming);
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    m_Pages.ShowSamplingPage(SW_SHOW);
    RunPaused([this] {
        Worker().SetMode(MODE_SAMPLING);
        EmptyStreamBuffer();
        m_Pages.SetStreamBuffer(&StreamBuffer());
        if (m_bStreaming) m_Protocol.StartStreaming();
    });
}

void CTernAutoDevice::ChangeSerialNumberAndCounter() {
    CDlgSNandCounterChange dialog(this);
    if (!RunPaused([&] {
            int hours = 0, minutes = 0;
            m_Protocol.GetHourMeter(hours, minutes);
            dialog.m_SerialNumber = m_Data.GetSerialNumber();
            dialog.m_HourCounter = static_cast<UINT>(hours < 0 ? 0 : hours);
        }))
        return;
    if (dialog.DoModal() != IDOK) return;
    if (common::ShowMessageDialog(kWarningKind, LoadText(kChangeSettingsText), CString(), LoadText(kContinueText), 1) !=
        IDOK)
        return;
    RunPaused([&] {
        CString serial = dialog.m_SerialNumber;
        if (serial.IsEmpty())
            for (int i = 0; i < kSerialLength; ++i) serial += u' ';
        m_Protocol.SetSerialNumber(serial);
        m_Data.SetSerialNumber(serial);
        if (dialog.m_HourCounter <= kHourMeterLimit) m_Protocol.SetHourMeter(static_cast<int>(dialog.m_HourCounter), 0);
    });
}

void CTernAutoDevice::ReadSettingsStack() {
    RunPaused([this] {
        int address = 0, count = 0, size = 0, newest = 0;
        m_Protocol.GetSettingsStackData(address, count, size, newest);
        // The entry size is in words, each read as two bytes; a descriptor this screen cannot
        // decode is refused before anything is read.
        if (count <= 0 || count > 0xFF || size * 2 != kStackEntryBytes || newest < 0 || newest >= count || address < 0)
            m_Protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
        CByteArray buffer;
        m_Protocol.GetRAMdata(0, static_cast<UINT>(address), static_cast<UINT>(count * size), buffer);
        DecodeSettingsStack(m_SettingsStack, count, buffer, newest);
    });
}

CString CTernAutoDevice::SettingsStackText() const {
    CString text;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        const CTernAutoSettings& r = m_SettingsStack[i];
        CString line;
        line.Format(u"%01d\t%02X", i + 1, r.GetConsPressure());
        for (int v :
             {static_cast<int>(r.GetPatientPressure()), static_cast<int>(r.GetComfortPressure()),
              static_cast<int>(r.GetRampTime()), static_cast<int>(r.GetMaxRampTime()), r.GetEnableDisableFlag(),
              r.GetMaxPressure(), r.GetMinPressure(), r.GetModeOsprey(), r.GetOspreyMemory(), r.GetPresMaxCmdPause()}) {
            CString value;
            value.Format(u"\t%02X", v);
            line += value;
        }
        text += line;
        text += u"\n";
    }
    return text;
}

void CTernAutoDevice::SendRawCommand() {
    modkit::service::RawConsole::Run(
        this, m_Protocol, ModelCaption(), [this] { return PauseOrDisconnect(); }, [this] { ResumeOrDisconnect(); });
}

}  // namespace gannet
