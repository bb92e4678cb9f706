/*
 * Feeds small resource scripts to AddResourceScript and checks what a ResourceTable answers
 * afterwards. Strings are looked up by id and compared in decoded form, while dialogs and menus
 * are compared as the script text they were written in. The failure cases show that a script is
 * taken whole or not at all, with the place and reason returned through the error argument. The
 * last test works one level up, where a ResourceRegistration loads several scripts into a table
 * and links it into a chain for as long as it lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/core/ResourceScript.h"

using platform::AddResourceScript;
using platform::ResourceTable;
using platform::ResourceType;

namespace {

// A null pointer becomes a marker text, so a failed lookup cannot pass for an empty string.
std::string Utf8(const std::u16string* s) {
    return s ? CString(*s).ToUtf8() : "<none>";
}

std::string Data(const ResourceTable& t, ResourceType type, UINT id) {
    const auto* bytes = t.FindData(type, id);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(ResourceScript, TextsKeepBlanksQuotesEscapesAndUtf8) {
    ResourceTable t("t");
    std::string error;
    // The raw literal hands backslashes and doubled quotes to the script parser untouched, so
    // decoding them is the parser's work and not the compiler's.
    ASSERT_TRUE(AddResourceScript(t, R"(// the program's texts
#define IDS_NAMED 2003
LANGUAGE 12, 1
STRINGTABLE DISCARDABLE
BEGIN
    2000, "OLE initialization failed.  Make sure"
    2001  " Loss of data"
    IDS_NAMED, "\\ / : * ? "" < > |"
    2004, "Management \r\n designed\tfor"
    2005, "Fran\u00e7ais"
    2006, "Français 日本語 kg/m²"
    /* a comment
       over two lines */
    0x7D7, "hex"
END
STRINGTABLE
BEGIN
    2008, "second block"
END
)",
                                  &error))
        << error;
    // The hex id checks that both notations meet: 0x7D7 is 7 * 256 + 13 * 16 + 7 = 2007.
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {2000, "OLE initialization failed.  Make sure"},
        {2001, " Loss of data"},
        {2003, "\\ / : * ? \" < > |"},
        {2004, "Management \r\n designed\tfor"},
        {2005, "Franu00e7ais"},  // no \u escape in scripts: the file is UTF-8
        {2006, "Français 日本語 kg/m²"},
        {2007, "hex"},
        {2008, "second block"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(t.FindString(c.id)), c.text) << c.id;
    // Catches entries stored beyond the listed ones, which the lookups above would not notice.
    EXPECT_EQ(t.Strings().size(), std::size(cases));
}

TEST(ResourceScript, DialogsAndMenusAreKeptAsTheirOwnText) {
    ResourceTable t("t");
    std::string error;
    ASSERT_TRUE(AddResourceScript(t, R"(#define IDC_LAST 13422
13421 DIALOGEX 0, 0, 250, 122
CAPTION "Title with BEGIN and END"
BEGIN
    EDITTEXT        IDC_LAST, 100, 21, 135, 14
END
6112 MENU
BEGIN
    POPUP "Options"
    BEGIN
        MENUITEM "Print", 6113
    END
END
)",
                                  &error))
        << error;
    // The #define ahead of the dialog is part of its kept text, and the END inside the quoted
    // caption must not close the block.
    EXPECT_EQ(Data(t, ResourceType::Dialog, 13421), R"(#define IDC_LAST 13422
13421 DIALOGEX 0, 0, 250, 122
CAPTION "Title with BEGIN and END"
BEGIN
    EDITTEXT        IDC_LAST, 100, 21, 135, 14
END
)");
    // The text has to run to the END that matches the outer BEGIN; stopping at the POPUP's END
    // would lose the last line.
    EXPECT_EQ(Data(t, ResourceType::Menu, 6112), R"(6112 MENU
BEGIN
    POPUP "Options"
    BEGIN
        MENUITEM "Print", 6113
    END
END
)");
}

TEST(ResourceScript, ABrokenScriptAddsNothingAndSaysWhereItBroke) {
    const struct {
        const char* name;
        const char* script;
        const char* reasonHas;
    } cases[] = {
        {"unterminated text", "STRINGTABLE\nBEGIN\n2000, \"Port\n", "unterminated text"},
        {"no END", "STRINGTABLE\nBEGIN\n2000, \"Port\"\n", "without END"},
        {"no text", "STRINGTABLE\nBEGIN\n2000, 2001\nEND\n", "line 7: expected the text of 2000"},
        {"dialog without END", "100 DIALOGEX 0, 0, 1, 1\nBEGIN\n", "without its END"},
        {"unknown name", "IDD_NONE DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", "unknown name IDD_NONE"},
        {"number too large", "STRINGTABLE\nBEGIN\n65536, \"x\"\nEND\n", "out of range"},
        {"type not kept", "6101 BITMAP \"res\\\\a.bmp\"\n", "BITMAP"},
        {"open comment", "/* STRINGTABLE", "unterminated comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceTable t("t");
        std::string error;
        const std::string script = std::string("STRINGTABLE\nBEGIN\n1, \"kept?\"\nEND\n") + c.script;
        EXPECT_FALSE(AddResourceScript(t, script, &error));
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << error;
        EXPECT_TRUE(t.Strings().empty());
        EXPECT_TRUE(t.Data().empty());
    }
}

TEST(ResourceRegistration, JoinsTheChainWhileAliveAndNotesBrokenScripts) {
    platform::ResourceChain chain;
    ResourceTable table("Library");
    const platform::EmbeddedResourceFile files[] = {
        {"Texts.rc", "STRINGTABLE\nBEGIN\n2030, \"Library's\"\nEND\n"},
        {"Broken.rc", "STRINGTABLE\nBEGIN\n2031, \"Never\n"},
    };
    {
        const platform::ResourceRegistration registration(table, files, nullptr, chain);
        EXPECT_EQ(Utf8(chain.FindString(2030)), "Library's");
        // One broken file does not keep the table's other file from being served.
        EXPECT_EQ(chain.FindString(2031), nullptr);
    }
    EXPECT_EQ(chain.FindString(2030), nullptr) << "gone with the registration";
    const auto failures = platform::EmbeddedResourceFailures();
    ASSERT_EQ(failures.size(), 1u);
    // A result of 0 from rfind with start 0 means the message begins with this text: table name,
    // file name, then the line within that file.
    EXPECT_EQ(failures[0].rfind("Library: Broken.rc: line 3", 0), 0u) << failures[0];
}

}  // namespace
