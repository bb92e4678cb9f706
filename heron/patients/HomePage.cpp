/*
 * Builds the start page: a title, the program's name with its version, the purpose text, a panel
 * of links to other pages and a closing line. Create makes it all once and hidden, and Enter shows
 * it. The class overrides neither OnCommand nor ReloadTexts, so both are left to PatientPage.
 */
#include "heron/patients/HomePage.h"

#include "heron/app/CHeronMainApp.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"

using namespace heron::patients;

namespace {

constexpr UINT kTextList = 2052;        // "List of patients"
constexpr UINT kTextNewPatient = 2531;  // "New patient"
constexpr UINT kTextHistory = 2051;     // "Treatment History"
constexpr UINT kTextConfiguration = 2030;
constexpr UINT kTextLanguage = 2032;
constexpr UINT kTextCards = 2186;   // "Memory card utilities"
constexpr UINT kTextImport = 2702;  // "Import of patient files"
constexpr UINT kTextExport = 2703;  // "Export of patient files"
constexpr UINT kTextAppTitle = 57344;

}  // namespace

HomePage::HomePage(PatientMgrView& view) : PatientPage(view) {}

void HomePage::Create() {
    CRect titleRect(20, 4, 500, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, kTextTitle, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    CString purpose = Text(kTextPurpose);
    // The longer pattern must go first: it also takes the blank after the break, so "devices \r\n
    // designed" gives a second line starting with "designed". With the plain pattern first, this
    // one would find nothing and the blank would stay.
    purpose.Replace(u"\r\n ", u"\n");
    purpose.Replace(u"\r\n", u"\n");
    CStatic& name = AddLabelText(Text(kTextAppTitle) + u" " + CHeronMainApp::kVersion, CRect(20, 70, 700, 92));
    name.SetFont(&m_boldFont, FALSE);
    auto text = std::make_unique<CStatic>();
    text->Create(purpose, WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(20, 96, 700, 136), &m_view);
    text->SetFont(&m_font, FALSE);
    // Ownership passes to the page here, so `text` is empty afterwards and must not be used.
    Add(std::move(text));
    CRect navigation(20, 160, 300, 320);
    m_navigation.Create(WS_CHILD | SS_NOTIFY, navigation, &m_view, IDC_HOME_NAVIGATION, nullptr);
    // Each label pairs a caption with the page constant it leads to; the first argument is its
    // position, running from 0 without gaps.
    m_navigation.AddNavigationLabels(0, Text(kTextList), kPageList);
    m_navigation.AddNavigationLabels(1, Text(kTextNewPatient), kPageNewPatient);
    m_navigation.AddNavigationLabels(2, Text(kTextHistory), kPageData);
    m_navigation.AddNavigationLabels(3, Text(kTextCards), kPageCardUtilities);
    m_navigation.AddNavigationLabels(4, Text(kTextImport), kPageImport);
    m_navigation.AddNavigationLabels(5, Text(kTextExport), kPageExport);
    m_navigation.AddNavigationLabels(6, Text(kTextConfiguration), kPageConfiguration);
    m_navigation.AddNavigationLabels(7, Text(kTextLanguage), kPageLanguage);
    Track(m_navigation);
    AddLabel(kTextDirective, CRect(20, 400, 700, 420));
    ShowControls(false);
}

bool HomePage::Enter() {
    ShowControls(true);
    m_shown = true;
    return true;
}
