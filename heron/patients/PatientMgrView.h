#pragma once
// The patient manager: the program's home view. It shows one page at a time and keeps the pages
// it came through, so that the back button returns along them. Its pages (the patient list, the
// record editor, the new-patient page) put their controls on the view; the view routes their
// messages to the page shown. A page that is not there cannot be shown and the current one stays.

#include <memory>
#include <vector>

#include "heron/data/CPUIDIdentity.h"
#include "heron/views/CEnhancedView.h"

class CHeronMainDoc;
class CStaticProgressIcon;
class PatientPage;
class HomePage;
class PatientListPage;
class PatientEditorPage;
class NewPatientPage;
class PatientDataPage;
class LanguagePage;
class ConfigurationPage;
class CardUtilitiesPage;
class CardCheckListPage;
class PatientCopyPage;

class PatientMgrView : public CEnhancedView {
    DECLARE_DYNCREATE(PatientMgrView)
public:
    static constexpr int kPageHome = 0;
    // UM_SHOW_PAGE's answer when the page is refused or cannot be shown.
    static constexpr LRESULT kRefused = -1;
    static constexpr UINT kTextNoPatient = 2005;      // "No Patient selected"
    static constexpr UINT kTextWarning = 2628;        // "Warning"
    static constexpr UINT kTextLoseChanges = 2773;    // "Warning ! You will lose the current changes."
    static constexpr UINT kTextContinue = 2128;       // "Do you want to continue ?"
    static constexpr UINT kTextRemovePatient = 2117;  // "Do you really want to remove patient:"
    // While the home page shows, the frame is asked this often whether it is looking for a
    // device, so that the connection animation starts with the detection.
    static constexpr UINT_PTR kDetectionTimer = 7;
    static constexpr UINT kDetectionPollMs = 250;
    static constexpr UINT kSearchIconId = 958;

    PatientMgrView();
    ~PatientMgrView() override;

    // False when the current page holds unsaved changes and the user chooses to stay.
    bool CanLeavePage();
    void StopSearchAnimation();
    void StartSearchAnimation();
    bool IsSearchAnimationRunning() const { return m_searching; }
    CStaticProgressIcon* SearchIcon() const { return m_searchIcon.get(); }
    int GetCurrentPage() const { return m_page; }
    const std::vector<int>& GetPageHistory() const { return m_history; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // --- What the pages use ---
    CHeronMainDoc* Document() const;
    // The patient becomes the document's current one and the band shows it.
    void SelectPatient(const CPUIDIdentity& identity);
    // No current patient; the band is cleared.
    void ClearPatient();
    // The frame's interface language and whether it shows US units.
    WORD GetLanguage() const;
    bool UsesUSUnits() const;
    // Where the practitioner folder "PRT" lies.
    CString GetPractitionerFolder() const;
    // The root read again after it changed (the base copies it once).
    void SetPatientRoot(const CString& root) { m_strPatientRoot = root; }
    // UM_GOTO_PAGE's road, for the pages.
    LRESULT GotoPage(int page) { return OnShowPage(page, true); }

    HomePage& Home() { return *m_homePage; }
    PatientListPage& ListPage() { return *m_listPage; }
    PatientEditorPage& EditorPage() { return *m_editorPage; }
    NewPatientPage& NewPage() { return *m_newPage; }
    PatientDataPage& DataPage() { return *m_dataPage; }
    LanguagePage& LanguageChoice() { return *m_languagePage; }
    ConfigurationPage& Configuration() { return *m_configPage; }
    CardUtilitiesPage& CardUtilities() { return *m_cardPage; }
    CardCheckListPage& CheckList() { return *m_checkListPage; }
    PatientCopyPage& ExportPage() { return *m_exportPage; }
    PatientCopyPage& ImportPage() { return *m_importPage; }
    // Every page's texts again, after a change of the interface language.
    void ReloadTexts();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;

private:
    LRESULT OnShowPage(int page, bool remember);
    LRESULT OnGoBack();
    LRESULT OnCardDownload();
    LRESULT OnNewPatient();
    LRESULT OnRemovePatient();
    bool CanShowPage(int page) const;
    PatientPage* Page(int page) const;
    void MakePages();

    int m_page = kPageHome;
    std::vector<int> m_history;
    bool m_searching = false;
    std::unique_ptr<CStaticProgressIcon> m_searchIcon;
    UINT_PTR m_detectionTimer = 0;
    std::unique_ptr<HomePage> m_homePage;
    std::unique_ptr<PatientListPage> m_listPage;
    std::unique_ptr<PatientEditorPage> m_editorPage;
    std::unique_ptr<NewPatientPage> m_newPage;
    std::unique_ptr<PatientDataPage> m_dataPage;
    std::unique_ptr<LanguagePage> m_languagePage;
    std::unique_ptr<ConfigurationPage> m_configPage;
    std::unique_ptr<CardUtilitiesPage> m_cardPage;
    std::unique_ptr<CardCheckListPage> m_checkListPage;
    std::unique_ptr<PatientCopyPage> m_exportPage;
    std::unique_ptr<PatientCopyPage> m_importPage;
};
