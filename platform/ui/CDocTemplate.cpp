/*
 * Makes a document and then its frame from run-time classes, and creates the frame's window with a
 * context that names the view class and the document. The document is stored before the window is
 * created and dropped again if that fails. New-document setup comes next, and the frame's initial
 * update comes last.
 */
#include "platform/ui/CDocTemplate.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_resourceId(resourceId), m_documentClass(documentClass), m_frameClass(frameClass), m_viewClass(viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    delete m_document;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR, BOOL makeVisible) {
    // One document is kept per template, so a later call returns the existing one.
    if (m_document) return m_document;
    CObject* docObject = m_documentClass ? m_documentClass->CreateObject() : nullptr;
    // The cast gives null both for no object and for one of another class; deleting docObject
    // covers either case.
    auto* document = dynamic_cast<CDocument*>(docObject);
    if (!document) {
        delete docObject;
        return nullptr;
    }
    CObject* frameObject = m_frameClass ? m_frameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(frameObject);
    if (!frame) {
        delete frameObject;
        delete document;
        return nullptr;
    }
    m_document = document;
    CCreateContext context;
    context.m_pNewViewClass = m_viewClass;
    context.m_pCurrentDoc = document;
    context.m_pCurrentFrame = frame;
    // Set before Create, so code that runs during creation already finds the main window.
    AfxSetMainWnd(frame);
    if (!frame->Create(nullptr, nullptr, WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0, &context)) {
        // A frame whose window was made deletes itself as it goes.
        if (!frame->m_hWnd) delete frame;
        AfxSetMainWnd(nullptr);
        m_document = nullptr;
        delete document;
        return nullptr;
    }
    m_frame = frame;
    if (!document->OnNewDocument()) return nullptr;
    frame->InitialUpdateFrame(document, makeVisible);
    return document;
}
