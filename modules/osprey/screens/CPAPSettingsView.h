#pragma once
// The Osprey settings form (class "SettingsView", window "WindowsSettings", child 10000 of the
// device view), as a shell with what its hosts use: whether the device view hosts it and the
// hidden-options flag, the settings it shows (SetDeviceSettings, UpdateCTRL) and those it gives
// back (GetNewSettings). Its save button sends 10167 to its parent, its programmed-sets button
// 10168. Its controls come with the settings-view issue. It frees itself with its window.

#include "modules/osprey/data/COspreySettings.h"
#include "platform/ui/CView.h"

namespace osprey {

class CPAPSettingsView : public CView {
    DECLARE_DYNCREATE(CPAPSettingsView)

public:
    static constexpr UINT kChildId = 10000;
    static constexpr const char16_t* kClassName = u"SettingsView";
    static constexpr const char16_t* kWindowName = u"WindowsSettings";
    static constexpr UINT kSaveCommand = 10167;
    static constexpr UINT kProgrammedSetsCommand = 10168;
    // Sent by the device view once the form is shown.
    static constexpr UINT kShownCommand = 261;

    CPAPSettingsView() { MapCommand(kShownCommand, &CPAPSettingsView::OnShown); }

    void SetHostedByDevice(bool hosted) { m_bHostedByDevice = hosted; }
    bool IsHostedByDevice() const { return m_bHostedByDevice; }
    void SetHiddenOptions(bool unlocked) { m_bHiddenOptions = unlocked; }
    bool HasHiddenOptions() const { return m_bHiddenOptions; }

    // A copy of the device's settings and its defaults.
    void SetDeviceSettings(const COspreySettings& current, const COspreySettings& defaults) {
        m_Current = current;
        m_Defaults = defaults;
    }
    // The controls show the settings held.
    void UpdateCTRL() { ++m_nUpdates; }
    void GetNewSettings(COspreySettings& out) const { out = m_Current; }

    const COspreySettings& GetShownSettings() const { return m_Current; }
    int GetUpdateCount() const { return m_nUpdates; }
    bool WasShown() const { return m_bShown; }

protected:
    void OnDraw(CDC*) override {}
    void OnShown() { m_bShown = true; }

private:
    bool m_bHostedByDevice = false;
    bool m_bHiddenOptions = false;
    bool m_bShown = false;
    int m_nUpdates = 0;
    COspreySettings m_Current;
    COspreySettings m_Defaults;
};

}  // namespace osprey
