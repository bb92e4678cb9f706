/*
 * Starts and ends the program around a single application object. Constructing a CWinApp records
 * it in g_app and hooks its PreTranslateMessage into the message queue, so the object must exist
 * before AfxWinMain runs. AfxWinMain then goes through InitInstance and Run, whose result is that
 * of ExitInstance. Wait cursors are counted in the application object, or go straight to Qt when
 * there is none.
 */
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_app = nullptr;

BOOL AppPreTranslate(MSG* msg) {
    return g_app ? g_app->PreTranslateMessage(msg) : FALSE;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName ? CString(appName) : CString()) {
    g_app = this;
    platform::ui::detail::SetAppPreTranslate(&AppPreTranslate);
}

CWinApp::~CWinApp() {
    // An object that a later one has replaced must not unhook its successor.
    if (g_app == this) {
        g_app = nullptr;
        platform::ui::detail::SetAppPreTranslate(nullptr);
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return m_exitCode;
}

int CWinApp::Run() {
    // Without a Qt application there is no loop to run, and ExitInstance is not called.
    if (!QApplication::instance()) return -1;
    m_exitCode = platform::ui::detail::RunApplicationLoop();
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG*) {
    return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR) {
    return nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return platform::ui::LoadIconResource(id);
}
HCURSOR CWinApp::LoadCursor(UINT id) const {
    return platform::ui::LoadCursorResource(id);
}
HCURSOR CWinApp::LoadStandardCursor(UINT id) const {
    return platform::ui::LoadCursorResource(id);
}

void CWinApp::BeginWaitCursor() {
    // Only the outermost call pushes a cursor on Qt's override stack; nested ones just count.
    if (m_waitDepth++ == 0 && QGuiApplication::instance()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    // The first test ignores an unmatched call, which would otherwise take the count below zero.
    if (m_waitDepth > 0 && --m_waitDepth == 0 && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

CWinApp* AfxGetApp() {
    return g_app;
}

int AfxWinMain(int argc, char** argv) {
    // QApplication keeps a reference to the argument count, so the variable must live as long as
    // it does.
    static int count = 0;
    count = argc;
    QApplication app(count, argv);
    platform::ui::InitializeUi();
    CWinApp* winApp = AfxGetApp();
    if (!winApp) return -1;
    // A refused start skips the loop, but ExitInstance still runs and supplies the exit code.
    if (!winApp->InitInstance()) return winApp->ExitInstance();
    // DestroyWindowTree compares against this window to know when to post the quit message.
    if (winApp->m_pMainWnd) AfxSetMainWnd(winApp->m_pMainWnd);
    return winApp->Run();
}

CWaitCursor::CWaitCursor() {
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
    else if (QGuiApplication::instance())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
    else if (QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
    if (QGuiApplication::instance() && !QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}
