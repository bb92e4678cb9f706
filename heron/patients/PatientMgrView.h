#pragma once
// The patient manager: the program's home view. It shows one page at a time and keeps the pages
// it came through, so that the back button returns along them. The pages beyond the home page
// join as they are built; a page that is not there cannot be shown and the current one stays.

#include <vector>

#include "heron/views/CEnhancedView.h"

class PatientMgrView : public CEnhancedView {
    DECLARE_DYNCREATE(PatientMgrView)
public:
    static constexpr int kPageHome = 0;
    // UM_SHOW_PAGE's answer when the page is refused or cannot be shown.
    static constexpr LRESULT kRefused = -1;

    PatientMgrView();
    ~PatientMgrView() override;

    // False when the current page holds unsaved changes and the user chooses to stay.
    bool CanLeavePage();
    void StopSearchAnimation();
    void StartSearchAnimation();
    bool IsSearchAnimationRunning() const { return m_searching; }
    int GetCurrentPage() const { return m_page; }
    const std::vector<int>& GetPageHistory() const { return m_history; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnShowPage(int page, bool remember);
    LRESULT OnGoBack();
    LRESULT OnCardDownload();
    bool CanShowPage(int page) const;

    int m_page = kPageHome;
    std::vector<int> m_history;
    bool m_searching = false;
};
