/*
 * Forms the texts of the settings sheet and hands its rows to the kit's drawing under a fixed
 * title. The patient's name is decoded here from the raw block that HeadRows fetches.
 */
#include "modules/kit/tern/device/SettingsPrintout.h"

#include <string>

namespace modkit::tern {

namespace {

CString BlockText(const CByteArray& block, int offset, int chars) {
    std::u16string text;
    for (int i = 0; i < chars; ++i) {
        const INT_PTR at = offset + 2 * i;
        // Stops before a pair whose low byte is missing, so a short or empty block gives only the
        // characters it holds.
        if (at + 1 >= block.GetSize()) break;
        const char16_t c = static_cast<char16_t>(block[at] << 8 | block[at + 1]);
        if (c == 0) break;
        text.push_back(c);
    }
    CString result(std::move(text));
    result.TrimRight();
    return result;
}

}  // namespace

CString SettingsPrintout::PatientName(const CByteArray& block) {
    const CString last = BlockText(block, 0, kLastNameChars);
    // The lengths count characters of two bytes each, so the first name starts at byte 60.
    const CString first = BlockText(block, 2 * kLastNameChars, kFirstNameChars);
    return last.IsEmpty() && first.IsEmpty() ? CString() : last + u", " + first;
}

CString SettingsPrintout::Minutes(DWORD time, DWORD maximum) {
    CString text;
    text.Format(u"%d min (%d min)", static_cast<int>(time), static_cast<int>(maximum));
    return text;
}

void SettingsPrintout::Draw(CPDFDocument& document, double& y, const CString& font, const Rows& rows,
                            double rowAdvance) {
    SettingsSheet::Draw(document, y, font, LoadText(kTitleText), rows, rowAdvance);
}

}  // namespace modkit::tern
