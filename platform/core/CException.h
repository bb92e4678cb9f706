#pragma once
// The framework's exceptions: created with new, thrown as pointers, freed by the catcher with
// Delete(). Each carries a run-time class so that handlers can test its kind.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // The catcher's release: deletes the exception (all of ours are heap objects).
    void Delete();
    // The text shown to the user; false when there is none.
    virtual bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const;
    // Tells the user through a message box with an error icon (routed by the UI layer; without
    // one, the text goes to stderr). Returns the box's answer.
    virtual int ReportError(UINT type = 0, UINT messageId = 0) const;

protected:
    CException() = default;
};

// A numbered resource that could not be loaded (a date format by string id, a template).
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;
};

// An argument outside what the call accepts (an index out of range, a null pointer).
class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() = default;
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowInvalidArgException();

// The UI layer installs the message-box routine that ReportError uses; returns the old one.
using ExceptionReporter = int (*)(const CString& text, UINT type);
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// A message box with a caption of its own, for the layers without windows (the link, the data
// model): the UI layer installs the box; until then the text goes to the error stream. Returns
// the button pressed (IDOK = 1 without a box).
using CaptionedBoxRoutine = int (*)(const CString& text, const CString& caption, UINT type);
CaptionedBoxRoutine SetCaptionedBoxRoutine(CaptionedBoxRoutine routine);
int ShowCaptionedBox(const CString& text, const CString& caption, UINT type);
