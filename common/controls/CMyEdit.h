#pragma once
// An edit field that keeps line feeds and double quotes out of its text: a line feed becomes a
// blank and a double quote is dropped, whether typed or pasted. The change notification is
// consumed here, so the parent does not hear EN_CHANGE from it.

#include "platform/ui/CEdit.h"

class CMyEdit : public CEdit {
    DECLARE_DYNAMIC(CMyEdit)
public:
    CMyEdit();
    ~CMyEdit() override;

private:
    void OnChange();
};
