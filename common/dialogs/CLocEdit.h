#pragma once
// The edit field of the text prompt: letters and digits always go in, listed characters are
// refused silently; in digits-only mode only digits go in. Control characters always pass.

#include <vector>

#include "common/controls/CMyEdit.h"

class CLocEdit : public CMyEdit {
    DECLARE_DYNAMIC(CLocEdit)
public:
    CLocEdit();
    ~CLocEdit() override;

    bool Accepts(char16_t ch) const;

    std::vector<char16_t> m_refused;
    int m_digitsOnly = 0;

protected:
    void OnChar(UINT ch, UINT repeatCount, UINT flags) override;
};
