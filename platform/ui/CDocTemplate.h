#pragma once
// The single-document template: one document class, its frame and its first view, made together
// when the program starts (a new document, or the file named on the command line).

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"

class CDocument;
class CFrameWnd;

class CSingleDocTemplate : public CCmdTarget {
public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                       const CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    UINT GetResourceID() const { return m_resourceId; }
    // Makes the document and its frame (whose creation makes the view), then the initial update;
    // the frame becomes the main window. Null when any of them cannot be made.
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE);
    CDocument* GetDocument() const { return m_document; }
    CFrameWnd* GetFrame() const { return m_frame; }

private:
    UINT m_resourceId;
    const CRuntimeClass* m_documentClass;
    const CRuntimeClass* m_frameClass;
    const CRuntimeClass* m_viewClass;
    CDocument* m_document = nullptr;  // owned
    CFrameWnd* m_frame = nullptr;     // deletes itself with its window
};
