// The raw console's rules as every device screen runs them: which typed commands are sent, and
// the answer text it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/kit/service/RawConsole.h"

namespace {

using modkit::service::RawConsole;

TEST(RawConsole, OnlyACommandThatFitsTheFrameBufferIsSent) {
    struct Case {
        std::u16string typed;
        bool sent;
    };
    const Case cases[] = {
        {u"?x", false},
        {u"", false},
        {u" @i", false},
        {u"@", true},
        {u"@" + std::u16string(98, u'i'), true},   // 99 characters and the zero byte
        {u"@" + std::u16string(99, u'i'), false},  // refused, not cut
    };
    for (const Case& c : cases) EXPECT_EQ(RawConsole::IsSendable(CString(c.typed)), c.sent) << c.typed.size();
}

TEST(RawConsole, TheAnswerInHexadecimalThenCharacters) {
    struct Case {
        std::vector<BYTE> answer;
        std::u16string shown;
    };
    std::vector<BYTE> long_(300, 'A');
    std::u16string longShown;
    for (int i = 0; i < 256; ++i) longShown += u" 41";
    longShown += u"  " + std::u16string(256, u'A');
    const Case cases[] = {
        {{0x40, 0x20, 0x07}, u" 40 20 07  @.7"},
        {{0x1F, 0x00, 0x7E, 0xFF}, u" 1F 00 7E FF  1f0~\u00FF"},
        {{}, u"  "},
        {long_, longShown},
    };
    for (const Case& c : cases) {
        CByteArray answer;
        for (BYTE b : c.answer) answer.Add(b);
        EXPECT_EQ(RawConsole::AnswerText(answer), CString(c.shown)) << c.answer.size();
    }
}

}  // namespace
