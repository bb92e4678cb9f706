/*
 * Gives exceptions their life cycle and their way to the user. They are thrown as heap pointers
 * and end with Delete; ReportError turns one into text and passes it to a replaceable reporter.
 * Until other routines are installed, reports and captioned boxes go to stderr and answer 1.
 */
#include "platform/core/CException.h"

#include <atomic>
#include <iostream>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

namespace {

int ReportToStderr(const CString& text, UINT) {
    std::cerr << text << '\n';
    return 1;  // IDOK
}

// Atomic, so that replacing the routine on one thread does not race with a report on another.
std::atomic<ExceptionReporter> g_reporter{&ReportToStderr};

int CaptionedToStderr(const CString& text, const CString& caption, UINT) {
    std::cerr << caption << ": " << text << '\n';
    return 1;  // IDOK
}

std::atomic<CaptionedBoxRoutine> g_captioned{&CaptionedToStderr};

}  // namespace

// Returns the previous reporter so that the caller can restore it; null brings back the stderr
// one.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
    return g_reporter.exchange(reporter ? reporter : &ReportToStderr);
}

CaptionedBoxRoutine SetCaptionedBoxRoutine(CaptionedBoxRoutine routine) {
    return g_captioned.exchange(routine ? routine : &CaptionedToStderr);
}

int ShowCaptionedBox(const CString& text, const CString& caption, UINT type) {
    return g_captioned.load()(text, caption, type);
}

// Requires an object made with new; the pointer is dead afterwards.
void CException::Delete() {
    delete this;
}

bool CException::GetErrorMessage(CString& message, UINT*) const {
    message.Empty();
    return false;
}

int CException::ReportError(UINT type, UINT messageId) const {
    CString text;
    // The exception's own text wins; messageId is loaded only when there is none, and the fixed
    // sentence comes last.
    if (!GetErrorMessage(text) && !(messageId && text.LoadString(messageId)))
        text = u"An unsupported operation was attempted.";
    return g_reporter.load()(text, type);
}

bool CResourceException::GetErrorMessage(CString& message, UINT*) const {
    message = u"A required resource was unavailable.";
    return true;
}

bool CInvalidArgException::GetErrorMessage(CString& message, UINT*) const {
    message = u"Encountered an improper argument.";
    return true;
}

void AfxThrowResourceException() {
    throw new CResourceException;
}
void AfxThrowInvalidArgException() {
    throw new CInvalidArgException;
}
