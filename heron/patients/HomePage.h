#pragma once
// Page 0: the program's title, what it is for, and the navigation panel to the pages that are
// there (the patient list and the new patient).

#include "common/controls/CNavigationCtrl.h"
#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"

class HomePage : public PatientPage {
public:
    static constexpr UINT kTextTitle = 2028;      // "Home"
    static constexpr UINT kTextPurpose = 2172;    // "Management of devices \r\n designed for ..."
    static constexpr UINT kTextDirective = 2621;  // "Software complies with 93/42/EEC Directive"

    explicit HomePage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    CNavigationCtrl& Navigation() { return m_navigation; }

private:
    CTitleCtrl m_titleCtrl;
    CNavigationCtrl m_navigation;
};
