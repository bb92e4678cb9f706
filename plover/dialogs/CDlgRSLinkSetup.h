#pragma once
// The link set-up dialog, the interactive writer of "Wren.ini": the link type (RS232, external
// serial port or USB-serial bridge), the port among the COM ports that can be opened now, and
// the speed. In speed-only mode (from a connected device screen) the link type is fixed, no port
// is opened, and only the speed may change. The caller saves the file after OK.

#include "common/dialogs/CNTRDialog.h"
#include "platform/core/Collections.h"

class CDlgRSLinkSetup : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgRSLinkSetup)
public:
    static constexpr UINT kTemplate = 13180;
    static constexpr int IDC_RS232_PORT = 13181;
    static constexpr int IDC_RS232_SPEED = 13182;
    static constexpr int IDC_USB_SPEED = 13183;
    static constexpr int IDC_EXT_SPEED = 13271;
    static constexpr int IDC_EXT_PORT = 13402;
    static constexpr int IDC_RADIO_RS232 = 13184;
    static constexpr int IDC_RADIO_EXT = 13270;
    static constexpr int IDC_RADIO_USB = 13185;
    static constexpr int IDC_RS232_PORT_LABEL = 13186;
    static constexpr int IDC_EXT_PORT_LABEL = 13403;
    static constexpr int IDC_RS232_SPEED_LABEL = 13187;
    static constexpr int IDC_EXT_SPEED_LABEL = 13269;
    static constexpr int IDC_USB_SPEED_LABEL = 13188;

    explicit CDlgRSLinkSetup(CWnd* parent = nullptr);
    ~CDlgRSLinkSetup() override;

    // Before DoModal: lock the link type and change only the speed.
    void ChangeSpeedOnly();
    // Writes the section from the members; false (the file as it was) after the failure box.
    bool SaveInConfigurationFile();

    // The opening's steps.
    void RetrieveCommPorts();
    void LoadComboBoxPort(int comboId);
    void SelectCurrentPort(const CString& key, CString& port, int comboId);

    CString m_RS232Port = u"COM1";
    CString m_RS232Speed = u"9600";
    CString m_USBSpeed = u"921600";
    CString m_ExtSpeed = u"115200";
    CString m_ExtPort = u"COM1";
    CString m_FilePath;
    CString m_Section;
    CString m_PortTypeKey;
    CString m_ActivePort;
    bool m_LinkTypeLocked = false;
    CString m_PortType;
    CStringArray m_PortsFound;
    bool m_SpeedOnly = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnBnClickedRadioRs232();
    void OnBnClickedRadioUsb();
    void OnBnClickedRadioBt();

private:
    // Reads a speed key (writing the default back when missing) into the member and its list.
    void SelectSpeed(const CString& key, const char16_t* defaultValue, CString& speed, int comboId);
    void EnableLists(bool rs232, bool usb, bool external);
    void ReportError(const CString& text);
};
