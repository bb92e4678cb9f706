#pragma once
// What a report output walks to build its document: the items to print in their order, each with
// the period it asks for. The template dialog and the print caddy both give one.

#include "common/base/CMyOleDateTime.h"
#include "common/reports/PrintItem.h"

class PrintList {
public:
    // Period modes of GetItemToPrint.
    enum : int { MODE_NONE = -1, MODE_MEMORIZED = 0, MODE_WHOLE = 1, MODE_PERIOD = 2 };

    virtual ~PrintList() = default;
    // False past the end of the list. Mode -1 no period, 0 the selection the report memorised,
    // 1 the nights selected on screen, 2 a period of its own from `from` to `to`.
    virtual bool GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime& from, CMyOleDateTime& to,
                                int& mode) const = 0;
};
