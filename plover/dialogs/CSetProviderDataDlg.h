#pragma once
// What screens and printed reports show about the care provider: a logo picture (BMP, GIF or
// JPEG), a name and a free text. A chosen picture is copied at once into the logo folder the
// caller gives, even if the dialog is then cancelled; the caller keeps the three values on OK.

#include "common/controls/CMyEdit.h"
#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/CBitmap.h"

class CSetProviderDataDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetProviderDataDlg)
public:
    static constexpr UINT kTemplate = 13391;

    explicit CSetProviderDataDlg(CWnd* parent = nullptr);
    ~CSetProviderDataDlg() override;

    // The frame narrowed to a picture's proportions, each narrowed side moved by a truncated
    // half of what the proportions leave, the second from the frame the first move left.
    static CRect FitFrame(const CRect& frame, int pictureWidth, int pictureHeight);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnDestroy() override;

    // Set before the modal run; the logo path, the name and the free text are read after OK.
    CString m_logoPath;
    CString m_logoFolder;
    CString m_providerName;
    CString m_freeText;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnBrowse();
    void OnErase();
    // Loads the picture at `path` and fits the frame to it; false (nothing loaded) when it is
    // not a picture.
    bool LoadPicture(const CString& path);
    void ReleasePicture();

    CBitmap m_picture;
    bool m_pictureLoaded = false;
    CRect m_frame;
    CMyEdit m_nameEdit;
    CMyEdit m_freeTextEdit;
};
