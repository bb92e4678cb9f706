/*
 * Checks the program's string table against a tab-separated list of texts, then checks the lookups
 * that use it. ReadFixture turns the list into a map from number to UTF-16 text, and the first
 * test compares that map with the table in both directions. Further tests fix the numbering, the
 * text lengths and a set of texts whose spaces, line breaks, percent signs or accented letters are
 * easily damaged. The last two call RegisterStringTable before they look anything up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "heron/resources/StringTable.h"
#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"

namespace {

// texts.tsv: number, tab, text; \n, \r and \\ are escapes.
std::map<UINT, std::u16string> ReadFixture() {
    // A file that cannot be opened raises no error here: the loop never runs, the map comes back
    // empty and the caller's count of 871 fails.
    std::ifstream in(std::string(HERON_TEST_DATA) + "/texts.tsv", std::ios::binary);
    std::map<UINT, std::u16string> texts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        std::string text;
        // The text starts after the first tab, so a later tab belongs to the text.
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            // The escaped character is consumed together with its backslash, so \\n gives one
            // backslash and the letter n, not a line feed. A lone backslash at the end of a line
            // is kept as it is.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                text += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
            } else {
                text += line[i];
            }
        }
        // A line that does not start with a number makes stoul throw, which fails the test. For a
        // repeated number emplace keeps the first text and returns false.
        const UINT id = static_cast<UINT>(std::stoul(line.substr(0, tab)));
        EXPECT_TRUE(texts.emplace(id, CString(text.c_str()).str()).second) << "twice in the fixture: " << id;
    }
    return texts;
}

std::string Utf8(std::u16string_view s) {
    return CString(s).ToUtf8();
}

}  // namespace

TEST(StringTable, HoldsEveryTextOfTheListExactly) {
    const auto fixture = ReadFixture();
    ASSERT_EQ(fixture.size(), 871u);
    // The map holds views, not copies, so the table's characters must outlive it.
    std::map<UINT, std::u16string_view> table;
    for (const auto& e : heron::StringTable()) EXPECT_TRUE(table.emplace(e.id, e.text).second) << "twice: " << e.id;
    for (const auto& [id, text] : fixture) {
        const auto it = table.find(id);
        if (it == table.end()) {
            ADD_FAILURE() << "missing " << id;
        } else {
            EXPECT_EQ(Utf8(it->second), Utf8(text)) << "text " << id;
        }
    }
    // The loop above finds texts missing from the table; this one finds extra ones. Together they
    // prove both sets of numbers equal.
    for (const auto& [id, text] : table) EXPECT_TRUE(fixture.count(id)) << "not in the list: " << id;
}

TEST(StringTable, NumbersRunWithoutGapAndTextsAreOneTo143Units) {
    const auto table = heron::StringTable();
    ASSERT_EQ(table.size(), 867u + 4u);
    // Index and number stay in step: entry 0 is 2000 and entry 866 is 2866. That makes 1999 and
    // 2867 the nearest unused numbers, which the chain test asks for.
    for (std::size_t i = 0; i < 867; ++i) EXPECT_EQ(table[i].id, 2000 + i);
    EXPECT_EQ(table[867].id, 57344u);
    EXPECT_EQ(table[868].id, 59137u);
    EXPECT_EQ(table[869].id, 59138u);
    EXPECT_EQ(table[870].id, 59139u);
    for (const auto& e : table) {
        EXPECT_GE(e.text.size(), 1u) << e.id;
        EXPECT_LE(e.text.size(), 143u) << e.id;
    }
}

TEST(StringTable, TrickyTextsStandAsWritten) {
    const struct {
        UINT id;
        const char16_t* text;
    } cases[] = {
        {2194, u"Several profiles found for the same patient. Please choose correct one. "},
        {2259, u" Apnea/Hypopnea Index"},
        {2463, u"Modification of patient information "},
        {2485, u"Version "},
        {2594, u" Loss of data"},
        {2732, u"Analysis Compliance Report      "},
        {2000, u"OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
        {2445, u"Total  period"},
        {2172, u"Management of devices \r\n designed for treating obstructive sleep apnea"},
        {2314, u"Device not known in registry.\nRe-install to register it automatically."},
        {2296, u"\\ / : * ? \" < > |"},
        {2857,
         u"You have chosen \"Waveforms\" item with \"Memorized selection\". In this case, you can't choose "
         u"\"WaveForm Report\" item."},
        {2471, u"Pressure efficient more than %02d %% of time"},
        {2267, u"Percent(%)"},
        {2838, u"100%"},
        {2351, u"%m/%d/%Y %H:%M"},
        {2230, u"Fran\u00e7ais"},
        {2243, u"\u010ce\u0161tina"},
        {2245, u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
        {2246, u"\u65e5\u672c\u8a9e"},
        {2381, u"I\u00b2C bus error"},
        {2832, u"kg/m\u00b2"},
        {2698, u"Somnivale\u2122 MapleST"},
        {2863, u"Somnivale\u2122 MapleST (VER:3)"},
        {2810, u"English US resources"},
        {2767, u"l"},
        {57344, u"Somnivale\u2122 Analyze"},
        {59137, u"CAPS"},
        {59138, u"NUM"},
        {59139, u"SCRL"},
    };
    const auto& program = heron::ProgramResources();
    for (const auto& c : cases) {
        const auto* text = program.FindString(c.id);
        // Stops the test before a null result is dereferenced below.
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_EQ(Utf8(*text), Utf8(c.text)) << c.id;
    }
}

TEST(StringTable, RegisteredTableAnswersThroughTheChain) {
    heron::RegisterStringTable();
    CString s;
    EXPECT_TRUE(s.LoadString(2027));
    EXPECT_EQ(s, u"Device not managed by this software version");
    EXPECT_TRUE(s.LoadString(heron::kTextAppTitle));
    EXPECT_EQ(s, u"Somnivale\u2122 Analyze");
    EXPECT_FALSE(s.LoadString(2867));
    // A failed load must leave the string as it was, so the title from the load before is still
    // there.
    EXPECT_EQ(s, u"Somnivale\u2122 Analyze");
    EXPECT_EQ(platform::LoadStringOrEmpty(1999), u"");

    // A language module that could not be loaded leaves no current module: the same texts.
    platform::ResourceChain::Instance().SetCurrent(nullptr);
    EXPECT_EQ(platform::LoadStringOrEmpty(2528), u"OK");
    // The chain is one shared instance, so what this test sets on it outlasts the test.
    heron::RegisterStringTable();
}

TEST(StringTable, ModelNamesByDeviceCode) {
    heron::RegisterStringTable();
    const struct {
        int code;
        UINT id;
        const char16_t* name;
    } cases[] = {
        {2400, 2079, u"Morvane Alder"},
        {2410, 2080, u"Morvane Birch"},
        {2420, 2081, u"Morvane Cedar"},
        {2430, 2082, u"Morvane Maple"},
        {2440, 2089, u"Morvane MapleST"},
        {2450, 2694, u"Somnivale\u2122 Alder"},
        {2460, 2695, u"Somnivale\u2122 Birch"},
        {2470, 2696, u"Somnivale\u2122 Cedar"},
        {2480, 2697, u"Somnivale\u2122 Maple"},
        {2490, 2698, u"Somnivale\u2122 MapleST"},
        {2465, 2070, u"<Unknown>"},
        {2500, 2070, u"<Unknown>"},
        {-1, 2070, u"<Unknown>"},
        {0, 2070, u"<Unknown>"},
    };
    // The text number cannot be computed from the code: 2430 gives 2082, but 2440 gives 2089. Code
    // 2465 lies between two known codes and must give 2070, which shows that codes are matched
    // exactly and not rounded down to 2460.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(heron::ModelNameTextId(c.code), c.id);
        EXPECT_EQ(heron::ModelName(c.code), c.name);
    }
}
