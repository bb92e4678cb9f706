#pragma once
// The waveform (or flow) print choice: print the report, write it as a PDF file, or cancel;
// and whether to open the PDF file after saving it.

#include "common/dialogs/CNTRDialog.h"

enum ACTION_WAVEFORM : int {
    ACTION_WAVEFORM_PRINT = 0,
    ACTION_WAVEFORM_PDF = 1,
    ACTION_WAVEFORM_CANCEL = 2,
};

class DlgEditionWaveForm : public CNTRDialog {
    DECLARE_DYNAMIC(DlgEditionWaveForm)
public:
    DlgEditionWaveForm(CWnd* owner, bool pdfProtected, bool flow);
    ~DlgEditionWaveForm() override;

    void GetUserChoice(ACTION_WAVEFORM& choice, bool& open) const;

    BOOL OnInitDialog() override;

protected:
    void OnCancel() override;

private:
    void OnPrint() { Choose(ACTION_WAVEFORM_PRINT); }
    void OnPdf() { Choose(ACTION_WAVEFORM_PDF); }
    void Choose(ACTION_WAVEFORM choice);

    bool m_protected, m_flow;
    ACTION_WAVEFORM m_choice = ACTION_WAVEFORM_CANCEL;
    bool m_open = false;
};
