#pragma once
// The printed patient list: the rows the list shows, in its order and choice, under the list's
// title and that of the choice shown (a letter, a search), with the list's columns, on pages of
// the default size (A4, Letter under US units), in the interface language. Printing writes it
// into a private temporary file, hands it to the print spooler and removes it.

#include "heron/patients/PatientListModel.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class PatientListReport {
public:
    static constexpr const char16_t* kPrintFilePrefix = u"PAT";

    PatientListReport(const PatientListModel& model, const CString& title, WORD language);

    // Writes the document, unprotected; false with the reason.
    bool Write(const CString& path, CString& error) const;
    // Writes and prints it; false with the reason (no file is left either way).
    bool Print(CString& error) const;

private:
    const PatientListModel& m_model;
    CString m_title;
    WORD m_language;
};
