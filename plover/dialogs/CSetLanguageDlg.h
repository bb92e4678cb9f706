#pragma once
// The interface language of a Tern-platform device, one of 32 slots (18 named). It opens with
// no language chosen, whatever the preset, and OK waits for a click on one.

#include "common/dialogs/CNTRDialog.h"
#include "plover/model/DeviceEnums.h"

class CSetLanguageDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetLanguageDlg)
public:
    static constexpr UINT kTemplate = 13001;

    explicit CSetLanguageDlg(CWnd* parent = nullptr);
    ~CSetLanguageDlg() override;

    void SetLanguage(CPAP_LANGUAGE language) { m_language = language; }
    CPAP_LANGUAGE GetLanguage() const { return m_language; }
    void SetEnableActivation(bool show) { m_enableActivation = show; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnLanguageClicked(UINT id);

    CPAP_LANGUAGE m_language = CPAP_LANG_ENGLISH;
    bool m_enableActivation = false;
};
