#pragma once
// The Osprey screens' dialogs and the programmed set, as shells with the interface the device
// view uses; their layouts and behaviour come with the screens issues.

#include <list>

#include "common/base/CMyOleDateTime.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/CString.h"
#include "platform/ui/CDialog.h"

namespace osprey {

class COspreyProtocol;

// One programmed settings set: its number and its settings (a Cedar's), dated from when it
// applies. A new set has number 0, cleared settings and the present date; earlier sets first.
class ConfigSet {
public:
    ConfigSet() { m_Settings.SetConfigDateTime(CMyOleDateTime(COleDateTime::GetCurrentTime())); }
    explicit ConfigSet(const COspreySettings& settings, unsigned number = 0) : m_SetNumber(number) {
        SetSettings(settings);
    }
    bool operator<(const ConfigSet& other) const { return GetConfigDateTime() < other.GetConfigDateTime(); }
    void SetSettings(const COspreySettings& settings) { m_Settings = settings; }
    CMyOleDateTime GetConfigDateTime() const { return m_Settings.GetConfigDateTime(); }

    unsigned m_SetNumber = 0;
    COspreySettings m_Settings{MORVANE_CEDAR};
};

// The session detail (template 10495), on a copy of a session.
class COspreySessionDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 10495;
    COspreySessionDlg(const COspreySession& session, CWnd* parent) : CDialog(kTemplateId, parent), m_Session(session) {}
    COspreySession m_Session;
};

// The programmed sets (template 10190): 1 when the sets were modified, 2 on Cancel.
class ConfigSetVisuDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 10190;
    ConfigSetVisuDlg(COspreyData& data, CWnd* parent) : CDialog(kTemplateId, parent), m_pData(&data) {}
    COspreyData* m_pData;
    int m_nMaxSets = 0;
    std::list<ConfigSet> m_Sets;
};

// The advanced auto-algorithm parameters on a current and a default record.
class CDlgAdvancedSettings : public CDialog {
public:
    CDlgAdvancedSettings(const COspreySettings& current, const COspreySettings& defaults, CWnd* parent = nullptr)
        : CDialog(0, parent), m_Current(current), m_Defaults(defaults) {}
    COspreySettings m_Current;
    COspreySettings m_Defaults;
};

// The calibration: six voltage texts and the command layer.
class CDlgCalibration : public CDialog {
public:
    CDlgCalibration(COspreyProtocol& protocol, CWnd* parent = nullptr) : CDialog(0, parent), m_pProtocol(&protocol) {}
    CString m_Voltages[6];
    COspreyProtocol* m_pProtocol;
};

// The motor parameters on a copy of the data object; it ends with 0x400 when the device must be
// disconnected.
class CDlgMotorParam : public CDialog {
public:
    static constexpr int kDisconnect = 0x400;
    CDlgMotorParam(const COspreyData& data, COspreyProtocol& protocol, int pressureSensor, int flowSensor,
                   CWnd* parent = nullptr)
        : CDialog(0, parent),
          m_Data(data),
          m_pProtocol(&protocol),
          m_nPressureSensorType(pressureSensor),
          m_nFlowSensorType(flowSensor) {}
    COspreyData m_Data;
    COspreyProtocol* m_pProtocol;
    int m_nPressureSensorType;
    int m_nFlowSensorType;
};

// The user configuration: languages, pressure unit, contrast and the four reminders.
class UserConfigDlg : public CDialog {
public:
    explicit UserConfigDlg(const COspreySettings& settings, CWnd* parent = nullptr)
        : CDialog(0, parent), m_Settings(settings) {}
    COspreySettings m_Settings;
};

}  // namespace osprey
