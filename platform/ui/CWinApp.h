#pragma once
// The application object: one per program. AfxWinMain makes the Qt application, runs
// InitInstance, then the message loop until the main window is destroyed, then ExitInstance.
// Its PreTranslateMessage sees every input message after the windows' own.

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"

class CDocument;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A file named on the command line or dropped on the main window becomes the document. The
    // document, or null when it was not opened; here there is none.
    virtual CDocument* OpenDocumentFile(LPCTSTR path);

    HICON LoadIcon(UINT id) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(UINT id) const;
    void BeginWaitCursor();
    void EndWaitCursor();

    CWnd* m_pMainWnd = nullptr;
    CString m_appName;
    int m_exitCode = 0;

private:
    int m_waitDepth = 0;
};

CWinApp* AfxGetApp();
int AfxWinMain(int argc, char** argv);

// The wait cursor while the object lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
