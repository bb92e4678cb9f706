// The patient row of a Tern settings sheet, from the device's patient block: UTF-16 high byte
// first, the last name's 30 characters before the first name's 20.

#include <gtest/gtest.h>

#include <string>

#include "modules/kit/tern/device/SettingsPrintout.h"

namespace {

using modkit::tern::SettingsPrintout;

CByteArray Block(const std::u16string& last, const std::u16string& first, int size = 100) {
    CByteArray block;
    block.SetSize(size);
    for (INT_PTR i = 0; i < size; ++i) block[i] = 0;
    const auto put = [&](const std::u16string& text, int offset) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const INT_PTR at = offset + 2 * static_cast<INT_PTR>(i);
            if (at + 1 >= size) return;
            block[at] = static_cast<BYTE>(text[i] >> 8);
            block[at + 1] = static_cast<BYTE>(text[i] & 0xFF);
        }
    };
    put(last, 0);
    put(first, 2 * SettingsPrintout::kLastNameChars);
    return block;
}

TEST(SettingsPrintout, ThePatientRowFromTheBlock) {
    struct Case {
        CByteArray block;
        std::u16string shown;
    };
    const Case cases[] = {
        {Block(u"Marchetti", u"Lucia"), u"Marchetti, Lucia"},
        {Block(u"Dvo\u0159\u00E1k  ", u"\u00C9mile"), u"Dvo\u0159\u00E1k, \u00C9mile"},  // blanks dropped
        {Block(std::u16string(30, u'A'), std::u16string(20, u'B')),
         std::u16string(30, u'A') + u", " + std::u16string(20, u'B')},
        {Block(u"", u"Lucia"), u", Lucia"},
        {Block(u"", u""), u""},
        // A block that ends inside the last name: what it holds, and no first name.
        {Block(u"Marchetti", u"Lucia", 9), u"Marc, "},
        {CByteArray(), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsPrintout::PatientName(c.block), CString(c.shown)) << CString(c.shown).ToUtf8();
}

}  // namespace
