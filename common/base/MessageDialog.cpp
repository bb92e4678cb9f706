/*
 * Shows a message through a dialog routine installed at run time or, with none installed, through
 * the framework's exception reporter, with the non-empty lines joined into one text.
 */
#include "common/base/MessageDialog.h"

#include <atomic>

#include "platform/core/CException.h"

namespace common {
namespace {

std::atomic<MessageDialogRoutine> g_routine{nullptr};

constexpr UINT kIconExclamation = 0x30;
constexpr std::intptr_t kOk = 1;

}  // namespace

MessageDialogRoutine SetMessageDialog(MessageDialogRoutine routine) {
    return g_routine.exchange(routine);
}

std::intptr_t ShowMessageDialog(UINT kind, const CString& line1, const CString& line2, const CString& line3,
                                int withCancel) {
    if (const MessageDialogRoutine routine = g_routine.load()) return routine(kind, line1, line2, line3, withCancel);
    CString text = line1;
    // Empty lines leave no gap: "A", "" and "C" give "A\nC".
    for (const CString* line : {&line2, &line3})
        if (!line->IsEmpty()) text += u"\n" + *line;
    // Reads the current reporter by swapping in null and putting it straight back.
    const ExceptionReporter reporter = SetExceptionReporter(nullptr);
    SetExceptionReporter(reporter);
    return reporter ? reporter(text, kIconExclamation) : kOk;
}

}  // namespace common
