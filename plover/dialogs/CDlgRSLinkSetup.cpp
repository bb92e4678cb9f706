/*
 * Lets the user choose a link type, port and speed, starting from the values stored in the ini
 * file. OnInitDialog fills the lists, looks for ports, then reads each key and writes a default
 * back where one is missing. The radio handlers only enable the lists that belong to a link type.
 * OnOK gathers the choices into the members without touching the file, and
 * SaveInConfigurationFile, called afterwards, writes them or puts the old values back.
 */
#include "plover/dialogs/CDlgRSLinkSetup.h"

#include "common/base/LinkSettingsFile.h"
#include "platform/core/Profile.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(CDlgRSLinkSetup, CNTRDialog)

namespace ls = common::linksettings;

namespace {

// The lists the template gives the speed lists, in their order.
constexpr const char16_t* kRS232Speeds[] = {u"38400", u"19200", u"9600", u"4800", u"2400", u"1200"};
constexpr const char16_t* kExternalSpeeds[] = {u"115200"};
constexpr const char16_t* kUsbSpeeds[] = {u"921600", u"460800", u"230400", u"115200", u"57600", u"38400"};
constexpr const char16_t* kMissing = u"\x01";  // a value no file holds: the key is absent

// The size passed is chars + 1 to leave room for the terminating null, so a longer value is cut to
// chars characters; chars must stay at 63 or less to fit the buffer. A missing key and an empty
// value both come back empty.
CString ReadKey(const CString& section, const CString& key, DWORD chars, const CString& file) {
    char16_t buffer[64] = {};
    GetPrivateProfileString(section, key, u"", buffer, chars + 1, file);
    return CString(buffer);
}

// The format must take an integer and then a string, in that order, as variable arguments are not
// converted to suit it.
CString ErrorText(const char16_t* format, DWORD error) {
    CString text;
    text.Format(format, static_cast<int>(error), platform::SystemErrorText(error).GetString());
    return text;
}

template <std::size_t N>
void Fill(CComboBox* combo, const char16_t* const (&entries)[N]) {
    if (!combo) return;
    combo->ResetContent();
    for (const char16_t* entry : entries) combo->AddString(entry);
}

}  // namespace

CDlgRSLinkSetup::CDlgRSLinkSetup(CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_Section(ls::kSection), m_PortTypeKey(ls::kPortType) {
    MapCommand(IDC_RADIO_RS232, &CDlgRSLinkSetup::OnBnClickedRadioRs232);
    MapCommand(IDC_RADIO_USB, &CDlgRSLinkSetup::OnBnClickedRadioUsb);
    MapCommand(IDC_RADIO_EXT, &CDlgRSLinkSetup::OnBnClickedRadioBt);
}

CDlgRSLinkSetup::~CDlgRSLinkSetup() = default;

// Call before DoModal, since OnInitDialog reads both flags while it fills and locks the controls.
// Nothing here clears them again, so the object stays in this mode.
void CDlgRSLinkSetup::ChangeSpeedOnly() {
    m_LinkTypeLocked = true;
    m_SpeedOnly = true;
}

void CDlgRSLinkSetup::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    // Whole names only: a port COM1 must not select COM10, a speed 960 not 9600.
    DDX_CBStringExact(dx, IDC_RS232_PORT, m_RS232Port);
    DDX_CBStringExact(dx, IDC_RS232_SPEED, m_RS232Speed);
    DDX_CBStringExact(dx, IDC_USB_SPEED, m_USBSpeed);
    DDX_CBStringExact(dx, IDC_EXT_SPEED, m_ExtSpeed);
    DDX_CBStringExact(dx, IDC_EXT_PORT, m_ExtPort);
}

void CDlgRSLinkSetup::ReportError(const CString& text) {
    // The box gets this dialog as owner only while its window exists; a save after DoModal has
    // returned has no window left to own it.
    platform::ui::ShowMessageBox(GetSafeHwnd() ? this : nullptr, text, u"Error", MB_OK);
}

BOOL CDlgRSLinkSetup::OnInitDialog() {
    // The speed lists get their entries before the base class runs, so that they can already be
    // matched if it moves the members into the controls.
    Fill(dynamic_cast<CComboBox*>(GetDlgItem(IDC_RS232_SPEED)), kRS232Speeds);
    Fill(dynamic_cast<CComboBox*>(GetDlgItem(IDC_EXT_SPEED)), kExternalSpeeds);
    Fill(dynamic_cast<CComboBox*>(GetDlgItem(IDC_USB_SPEED)), kUsbSpeeds);
    CNTRDialog::OnInitDialog();
    using namespace plover::texts;
    SetDlgItemTextIDS(IDC_RS232_SPEED_LABEL, static_cast<int>(IDS_SPEED));
    SetDlgItemTextIDS(IDC_EXT_SPEED_LABEL, static_cast<int>(IDS_SPEED));
    SetDlgItemTextIDS(IDC_USB_SPEED_LABEL, static_cast<int>(IDS_SPEED));
    SetDlgItemTextIDS(IDC_RS232_PORT_LABEL, static_cast<int>(IDS_PORT));
    SetDlgItemTextIDS(IDC_EXT_PORT_LABEL, static_cast<int>(IDS_PORT));
    // The template's group box has no id of its own.
    CString groupText;
    groupText.LoadString(IDS_SERIAL_LINK_SETUP);
    // The group box is recognised by id -1 and its button type. The type is a value within
    // BS_TYPEMASK, not a single flag, so it is masked and compared. An empty resource text leaves
    // the template's title.
    for (CWnd* child : GetChildren())
        if (child->GetDlgCtrlID() == -1 && (child->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && !groupText.IsEmpty())
            child->SetWindowText(groupText);

    // In speed-only mode m_PortsFound is not filled, and the port members keep their initial
    // values until SelectCurrentPort reads the file.
    if (!m_SpeedOnly) {
        RetrieveCommPorts();
        LoadComboBoxPort(IDC_RS232_PORT);
        LoadComboBoxPort(IDC_EXT_PORT);
    }

    // The path must be known before the reads and writes below. The default of -1 marks a missing
    // type key; a failed write of the default is reported, but the opening goes on with that
    // default in type.
    m_FilePath = ls::FilePath();
    int type = GetPrivateProfileInt(m_Section, m_PortTypeKey, -1, m_FilePath);
    if (type < 0) {
        type = ls::kDefaultPortType;
        if (!WritePrivateProfileString(m_Section, m_PortTypeKey, ls::kDefaultPortTypeText, m_FilePath)) {
            const DWORD error = GetLastError();
            CString text;
            text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                        platform::SystemErrorText(error).GetString());
            ReportError(text);
        }
    }
    // Setting a radio button from code does not send its click, so each case calls the handler
    // itself to enable the right lists. A type that matches no case checks no button here and
    // leaves the lists as they were.
    switch (type) {
        case ls::kPortTypeRS232:
            OnBnClickedRadioRs232();
            CheckRadioButton(IDC_RADIO_RS232, IDC_RADIO_EXT, IDC_RADIO_RS232);
            if (m_LinkTypeLocked) {
                GetDlgItem(IDC_RADIO_USB)->EnableWindow(FALSE);
                GetDlgItem(IDC_RADIO_EXT)->EnableWindow(FALSE);
            }
            break;
        case ls::kPortTypeUsb:
            OnBnClickedRadioUsb();
            CheckRadioButton(IDC_RADIO_RS232, IDC_RADIO_EXT, IDC_RADIO_USB);
            if (m_LinkTypeLocked) {
                GetDlgItem(IDC_RADIO_RS232)->EnableWindow(FALSE);
                GetDlgItem(IDC_RADIO_EXT)->EnableWindow(FALSE);
            }
            break;
        case ls::kPortTypeExternal:
            OnBnClickedRadioBt();
            CheckRadioButton(IDC_RADIO_RS232, IDC_RADIO_EXT, IDC_RADIO_EXT);
            if (m_LinkTypeLocked) {
                GetDlgItem(IDC_RADIO_RS232)->EnableWindow(FALSE);
                GetDlgItem(IDC_RADIO_USB)->EnableWindow(FALSE);
            }
            break;
        default:
            break;
    }

    // These follow the switch because OnBnClickedRadioBt selects the default external speed;
    // SelectSpeed must come later to put the stored one back.
    SelectCurrentPort(ls::kRS232Port, m_RS232Port, IDC_RS232_PORT);
    SelectCurrentPort(ls::kExternalPort, m_ExtPort, IDC_EXT_PORT);
    SelectSpeed(ls::kUsbSpeed, ls::kDefaultUsbSpeed, m_USBSpeed, IDC_USB_SPEED);
    SelectSpeed(ls::kBaudRate, ls::kDefaultBaudRate, m_RS232Speed, IDC_RS232_SPEED);
    SelectSpeed(ls::kExternalBaudRate, ls::kDefaultExternalBaudRate, m_ExtSpeed, IDC_EXT_SPEED);
    return FALSE;
}

// A port counts as found if it can be opened at this moment, and it is closed again at once. One
// held exclusively by another program is left out.
void CDlgRSLinkSetup::RetrieveCommPorts() {
    m_PortsFound.RemoveAll();
    // Only the names the file can hold: its readers take five characters of a port name, so a
    // port above COM99 would be read back as another one.
    for (int n = 1; n <= ls::kHighestPortNumber; ++n) {
        CString device;
        // The device prefix is needed for port numbers above 9. Mid(4) later removes its four
        // characters, leaving for example COM12.
        device.Format(u"\\\\.\\COM%d", n);
        const HCOMM port = OpenCommPort(device);
        if (port == INVALID_COMM_HANDLE) continue;
        CloseCommPort(port);
        m_PortsFound.Add(device.Mid(4));
    }
    // The first port found becomes the fallback for both link types, or an empty name if there is
    // none; SelectCurrentPort replaces it with a stored port.
    const CString first = m_PortsFound.GetSize() > 0 ? m_PortsFound[0] : CString();
    m_RS232Port = first;
    m_ExtPort = first;
}

void CDlgRSLinkSetup::LoadComboBoxPort(int comboId) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < m_PortsFound.GetSize(); ++i) combo->AddString(m_PortsFound[i]);
    // SelectCurrentPort falls back to this entry, so the list must be loaded before it runs.
    combo->AddString(ls::kNoPort);
}

// On entry port holds the fallback: a stored name replaces it, otherwise the fallback itself is
// written to the file.
void CDlgRSLinkSetup::SelectCurrentPort(const CString& key, CString& port, int comboId) {
    const CString stored = ReadKey(m_Section, key, ls::kPortChars, m_FilePath);
    if (!stored.IsEmpty())
        port = stored;
    else
        WritePrivateProfileString(m_Section, key, port, m_FilePath);
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
    if (!combo) return;
    // The list is cut down to this one port, so nothing else can be picked even though it may be
    // enabled.
    if (m_SpeedOnly) {
        combo->ResetContent();
        combo->SetCurSel(combo->AddString(port));
        return;
    }
    // If COM7 is stored but could not be opened, it is not in the list and the kNoPort entry is
    // selected instead.
    int index = port.IsEmpty() ? CB_ERR : combo->FindStringExact(-1, port);
    if (index == CB_ERR) index = combo->FindStringExact(-1, ls::kNoPort);
    combo->SetCurSel(index);
}

// A missing speed is written to the file as the default, then treated as if it had been stored.
void CDlgRSLinkSetup::SelectSpeed(const CString& key, const char16_t* defaultValue, CString& speed, int comboId) {
    CString stored = ReadKey(m_Section, key, ls::kSpeedChars, m_FilePath);
    if (stored.IsEmpty()) {
        WritePrivateProfileString(m_Section, key, defaultValue, m_FilePath);
        stored = defaultValue;
    }
    speed = stored;
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
    if (!combo) return;
    int index = combo->FindStringExact(-1, speed);
    // A speed the list does not offer is kept as stored rather than replaced at the next OK.
    if (index == CB_ERR && ls::SpeedFromText(speed) > 0) index = combo->AddString(speed);
    // If 14400 is stored for RS232, no entry matches; once added, it is selected at the index
    // AddString returned. Text that SpeedFromText does not turn into a positive number gets no
    // entry and no selection here.
    if (index != CB_ERR) combo->SetCurSel(index);
}

void CDlgRSLinkSetup::EnableLists(bool rs232, bool usb, bool external) {
    const struct {
        int id;
        bool on;
    } lists[] = {{IDC_RS232_PORT, rs232},
                 {IDC_RS232_SPEED, rs232},
                 {IDC_USB_SPEED, usb},
                 {IDC_EXT_SPEED, external},
                 {IDC_EXT_PORT, external}};
    for (const auto& l : lists)
        if (CWnd* list = GetDlgItem(l.id)) list->EnableWindow(l.on);
}

void CDlgRSLinkSetup::OnBnClickedRadioRs232() {
    EnableLists(true, false, false);
}

void CDlgRSLinkSetup::OnBnClickedRadioUsb() {
    EnableLists(false, true, false);
}

// Each click selects the default speed again, replacing whatever the list showed before.
void CDlgRSLinkSetup::OnBnClickedRadioBt() {
    EnableLists(false, false, true);
    if (auto* speed = dynamic_cast<CComboBox*>(GetDlgItem(IDC_EXT_SPEED)))
        speed->SetCurSel(speed->FindStringExact(-1, ls::kDefaultExternalBaudRate));
}

void CDlgRSLinkSetup::OnOK() {
    // The exchange must come first, because m_ActivePort is copied from the port members it
    // updates. A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    if (IsDlgButtonChecked(IDC_RADIO_USB)) {
        m_PortType.Format(u"%d", ls::kPortTypeUsb);
        // A USB link carries no port name, so an earlier one must not remain.
        m_ActivePort.Empty();
    } else if (IsDlgButtonChecked(IDC_RADIO_RS232)) {
        m_PortType.Format(u"%d", ls::kPortTypeRS232);
        m_ActivePort = m_RS232Port;
    } else if (IsDlgButtonChecked(IDC_RADIO_EXT)) {
        m_PortType.Format(u"%d", ls::kPortTypeExternal);
        m_ActivePort = m_ExtPort;
    }
    EndDialog(IDOK);
}

bool CDlgRSLinkSetup::SaveInConfigurationFile() {
    // The path is still empty if the dialog was never opened.
    if (m_FilePath.IsEmpty()) m_FilePath = ls::FilePath();
    struct Entry {
        const char16_t* key;
        const CString* value;
    };
    // The entries point at the members, so each value is read when it is written.
    std::vector<Entry> entries = {
        {ls::kUsbSpeed, &m_USBSpeed}, {ls::kRS232Port, &m_RS232Port}, {ls::kExternalPort, &m_ExtPort}};
    // With no link type chosen the stored type and port stay as they are; so does the port in
    // speed-only mode, where its list holds only the stored RS232Port or BTPort (COM1 when they
    // are missing), not necessarily the port the link uses.
    if (!m_PortType.IsEmpty() && !m_SpeedOnly) entries.push_back({ls::kPort, &m_ActivePort});
    entries.push_back({ls::kBaudRate, &m_RS232Speed});
    if (!m_PortType.IsEmpty()) entries.push_back({ls::kPortType, &m_PortType});
    entries.push_back({ls::kExternalBaudRate, &m_ExtSpeed});

    // All old values are read before the first write. The kMissing default tells an absent key
    // from one stored empty, which matters when undoing.
    std::vector<CString> before;
    for (const Entry& e : entries) {
        char16_t buffer[256] = {};
        GetPrivateProfileString(m_Section, e.key, kMissing, buffer, 256, m_FilePath);
        before.emplace_back(buffer);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (WritePrivateProfileString(m_Section, entries[i].key, *entries[i].value, m_FilePath)) continue;
        // The error code is taken before the restoring writes, which could overwrite it. If the
        // third write fails, entries 0 and 1 are restored; a null value deletes a key that was
        // absent before.
        const DWORD error = GetLastError();
        // A half-saved set would link at a speed or port nobody chose: the keys written go back.
        for (std::size_t j = 0; j < i; ++j)
            WritePrivateProfileString(m_Section, entries[j].key,
                                      before[j] == kMissing ? nullptr : before[j].GetString(), m_FilePath);
        ReportError(ErrorText(u"Serial link setup failed with error %d:\n Wren.ini %s", error));
        return false;
    }
    return true;
}
