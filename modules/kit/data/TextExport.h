#pragma once
// The semicolon-separated text export the device modules share: a header of string-table titles
// and one line per row, each cell followed by ";", each line by "\r\n", driven by a column list;
// the proposed file name and the file, UTF-16LE with its byte-order mark.

#include <span>

#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace modkit {

template <class Row>
struct TextColumn {
    UINT title;  // string-table id
    CString (*cell)(const Row& row);
};

// A total duration as hours and minutes, days counted in the hours: 25 h 05 is "25:05".
CString FormatTotalHoursMinutes(long long totalMinutes);

// One cell printed with the format.
template <class... A>
CString ExportCell(const char16_t* format, const A&... args) {
    CString text;
    text.Format(format, args...);
    return text;
}
// Tenths as "%.01f": 95 is "9.5".
CString ExportTenths(int tenths);
// The auto-CPAP columns by mode: a pressure only in fixed mode, or only in auto mode, "-"
// otherwise; the auto mode's words keep a blank before the separator, as the table was always
// written.
CString ExportIfFixed(bool fixed, int tenths);
CString ExportIfAuto(bool fixed, int tenths);
CString ExportAutoWord(bool fixed, bool set, UINT whenSet, UINT otherwise);
// A session's state by its text: 0 "Empty", 1 "OK", 2 "Invalid data", 3 "Checksum error";
// "N/A" for any other.
CString ExportSessionState(int state);

template <class Row>
void AppendTextHeader(CString& text, std::span<const TextColumn<Row>> columns) {
    for (const TextColumn<Row>& column : columns) {
        CString title;
        title.LoadString(column.title);
        text += title + u";";
    }
    text += u"\r\n";
}

template <class Row>
void AppendTextLine(CString& text, std::span<const TextColumn<Row>> columns, const Row& row) {
    for (const TextColumn<Row>& column : columns) text += column.cell(row) + u";";
    text += u"\r\n";
}

// The reference followed by ".txt", without the characters < > : / \ |; "*.txt" when empty.
CString ProposedExportFileName(const CString& reference);

// Writes U+FEFF and the text, two bytes a character, low byte first, into a file beside `path`
// renamed over it when complete. False, with `error` filled, when the file cannot be created;
// a write failure throws CFileException*. The file under `path` is never left half written.
bool WriteUtf16TextFile(const CString& path, const CString& text, CFileException* error);

}  // namespace modkit
