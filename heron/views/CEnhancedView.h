#pragma once
// The base of the program's own scroll views (the patient manager's home view derives from it):
// the folders their pages need, and the showing and hiding of the identity band. It draws
// nothing itself.

#include "platform/core/CString.h"
#include "platform/ui/CView.h"

class CEnhancedView : public CScrollView {
    DECLARE_DYNCREATE(CEnhancedView)
public:
    static constexpr const char16_t* kImageFolderName = u"image/";

    CEnhancedView();
    ~CEnhancedView() override = default;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // UM_SHOW_IDENTITY_BAND to the main window: shown for `page` (the patient buttons for page
    // 1), or hidden. Both 0.
    int ShowIdentityBand(int page);
    int HideIdentityBand();
    // Where the subclasses lay out their pages.
    CPoint GetPageOrigin() const { return CPoint(0, 0); }

    // The folder "image/" beside the program's own file, whatever the current folder.
    static CString ImageFolder();

    const CString& GetPUID() const { return m_strPUID; }
    const CString& GetPatientRoot() const { return m_strPatientRoot; }
    const CString& GetImageFolder() const { return m_strImageFolder; }

protected:
    CString m_strPUID;
    CString m_strPatientRoot;  // ends with a separator
    CString m_strImageFolder;  // ends with a separator
};
