/*
 * Stores the text and typed key of one list cell, and the cells and identifier of one row. Results
 * come back through reference parameters, with 0 for success and -1 for failure. A row keeps its
 * cells in the order they were added, so a cell's position is its column number, by which the list
 * fetches two cells and compares them with operator>.
 */
#include "common/controls/CSmartList2Cell.h"

#include "common/controls/CSmartList2Row.h"

int CSmartList2Cell::GetCellStr(CString& text) const {
    text = m_text;
    return 0;
}

int CSmartList2Cell::SetCellStr(const CString& text) {
    m_text = text;
    return 0;
}

// The date is written even when -1 is returned, so callers must test the result.
int CSmartList2Cell::GetCellDate(CMyOleDateTime& date) const {
    date = m_date;
    return m_type == kDate ? 0 : -1;
}

int CSmartList2Cell::GetCellDuration(CMyOleDateTimeSpan& duration) const {
    duration = m_duration;
    return m_type == kDuration ? 0 : -1;
}

int CSmartList2Cell::GetCellInt(int& value) const {
    value = m_value;
    return m_type == kInteger ? 0 : -1;
}

// This cell's type alone picks the comparison: an integer cell of 5 is greater than a text cell,
// whose m_value stays 0.
bool CSmartList2Cell::operator>(const CSmartList2Cell& other) const {
    switch (m_type) {
        case kDate:
            if (m_date.GetStatus() != COleDateTime::valid || other.m_date.GetStatus() != COleDateTime::valid)
                return false;
            return m_date > other.m_date;
        case kDuration:
            if (m_duration.GetStatus() != COleDateTimeSpan::valid ||
                other.m_duration.GetStatus() != COleDateTimeSpan::valid)
                return false;
            return m_duration > other.m_duration;
        case kInteger:
            return m_value > other.m_value;
        default:
            return m_text.Compare(other.m_text.GetString()) > 0;
    }
}

int CSmartList2Row::AddCell(const CSmartList2Cell& cell) {
    m_cells.push_back(cell);
    return 0;
}

int CSmartList2Row::GetCell(UINT n, CSmartList2Cell& out) const {
    if (n >= m_cells.size()) return -1;
    out = m_cells[n];
    return 0;
}

int CSmartList2Row::SetRowID(const CString& id) {
    m_id = id;
    return 0;
}

int CSmartList2Row::GetRowID(CString& id) const {
    id = m_id;
    return 0;
}

int CSmartList2Row::GetRowIndex(UINT& index) const {
    index = m_index;
    return 0;
}

int CSmartList2Row::RemoveAllCells() {
    m_cells.clear();
    return 0;
}
