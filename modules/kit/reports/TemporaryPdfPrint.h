#pragma once
// Printing a document through a temporary PDF file: a file of the temporary folder that only its
// user can read, named from the module's prefix, written by the caller, handed to the print
// spooler without a shell and removed afterwards, whatever happened on the way.

#include <functional>

#include "platform/core/CString.h"

namespace modkit {

class TemporaryPdfPrint {
public:
    // `write` makes the document at the path it is given and returns false when it could not (it
    // has told the user why); nothing is printed then. A temporary file that cannot be made or a
    // spooler that does not take the file is said in an error box. True once the spooler has it.
    // With no printer set up the box says so, and with `pdfOffered` (a screen with a PDF button)
    // that the button writes the same document to a file.
    static bool Print(const CString& prefix, const std::function<bool(const CString& path)>& write,
                      bool pdfOffered = false);
};

}  // namespace modkit
