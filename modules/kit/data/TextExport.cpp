/*
 * Formats the cells of the text export, proposes a file name and writes the finished text. The
 * cell functions return bare text, since AppendTextLine adds the separators. The whole file is
 * encoded in memory first and then handed to the archive in one write.
 */
#include "modules/kit/data/TextExport.h"

#include <vector>

#include "common/records/RecordFiles.h"
#include "platform/core/CArchive.h"

namespace modkit {

CString ExportTenths(int tenths) {
    return ExportCell(u"%.01f", tenths / 10.0);
}

CString ExportIfFixed(bool fixed, int tenths) {
    return fixed ? ExportTenths(tenths) : CString(u"-");
}

CString ExportIfAuto(bool fixed, int tenths) {
    return fixed ? CString(u"-") : ExportTenths(tenths);
}

CString ExportAutoWord(bool fixed, bool set, UINT whenSet, UINT otherwise) {
    return fixed ? CString(u"-") : LoadText(set ? whenSet : otherwise) + u" ";
}

CString ExportSessionState(int state) {
    static constexpr UINT kTexts[] = {2672, 2528, 2673, 2674};
    // Keeps the index inside the four-entry table below.
    if (state < 0 || state > 3) return CString(u"N/A");
    return LoadText(kTexts[state]);
}

CString FormatTotalHoursMinutes(long long totalMinutes) {
    if (totalMinutes < 0) totalMinutes = 0;
    CString text;
    // The width is only a minimum, so long totals stay whole: 6005 minutes give "100:05".
    text.Format(u"%02d:%02d", static_cast<int>(totalMinutes / 60), static_cast<int>(totalMinutes % 60));
    return text;
}

CString ProposedExportFileName(const CString& reference) {
    if (reference.IsEmpty()) return CString(u"*.txt");
    CString name;
    for (const char16_t c : reference.view())
        if (CString(u"<>:/\\|").Find(c) < 0) name += CString(std::u16string(1, c));
    return name + u".txt";
}

bool WriteUtf16TextFile(const CString& path, const CString& text, CFileException* error) {
    std::vector<BYTE> bytes;
    bytes.reserve(2 * (static_cast<std::size_t>(text.GetLength()) + 1));
    // Splits each character by shifts, so the low byte comes first whatever the byte order of the
    // machine. The byte-order mark goes through it too and comes out as FF FE.
    const auto put = [&bytes](char16_t c) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    };
    put(u'\xFEFF');
    for (const char16_t c : text.view()) put(c);
    CFile file;
    return records::WriteArchiveFile(
        path, file, [&bytes](CArchive& ar) { ar.Write(bytes.data(), static_cast<UINT>(bytes.size())); }, error);
}

}  // namespace modkit
