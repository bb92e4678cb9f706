#pragma once
// A line of a smart list, keyed by its row identifier, and the description of one column.
// Plain values: the list keeps copies of both.

#include <vector>

#include "common/controls/CSmartList2Cell.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CSmartList2Row : public CObject {
public:
    CSmartList2Row() = default;
    explicit CSmartList2Row(UINT index) : m_index(index) {}
    CSmartList2Row(UINT index, const CString& id) : m_index(index), m_id(id) {}
    CSmartList2Row(const CSmartList2Row&) = default;
    CSmartList2Row& operator=(const CSmartList2Row&) = default;

    int AddCell(const CSmartList2Cell& cell);
    // A copy of cell n (0-based); -1 when there is none.
    int GetCell(UINT n, CSmartList2Cell& out) const;
    const CSmartList2Cell* CellAt(UINT n) const { return n < m_cells.size() ? &m_cells[n] : nullptr; }
    UINT GetCellCount() const { return static_cast<UINT>(m_cells.size()); }
    int SetRowID(const CString& id);
    int GetRowID(CString& id) const;
    const CString& RowID() const { return m_id; }
    int GetRowIndex(UINT& index) const;
    int RemoveAllCells();

private:
    UINT m_index = 0;
    CString m_id;
    std::vector<CSmartList2Cell> m_cells;
};

class CSmartList2ColumnAttrib : public CObject {
public:
    CSmartList2ColumnAttrib() = default;
    CSmartList2ColumnAttrib(const CSmartList2ColumnAttrib&) = default;
    CSmartList2ColumnAttrib& operator=(const CSmartList2ColumnAttrib&) = default;

    void SetTitle(const CString& title) { m_title = title; }
    CString GetTitle() const { return m_title; }
    void SetWidth(UINT width) { m_width = width; }
    int GetWidth() const { return static_cast<int>(m_width); }
    // 0: the list sorts the column itself; else the message sent to the owner on a title click.
    void SetSortID(int id) { m_sortId = id; }
    int GetSortID() const { return m_sortId; }

private:
    UINT m_width = 0;
    CString m_title;
    int m_sortId = 0;
};
