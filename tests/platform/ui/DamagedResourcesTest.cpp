// Resources as a damaged or hostile language pack may hold them: pictures shorter than their
// header, scripts that nest without end or define without end, numbers beyond any resource's
// width. Each is refused or read within its bytes, quickly; a translation's damaged template
// leaves the program's own in use.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/core/ResourceChain.h"
#include "platform/ui/Application.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reserving first builds even 200000 copies without growing the string step by step. n must not be
// negative: the cast to size_t would turn it into a huge size. Zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// x is pasted unquoted where the script expects the first coordinate, so a caller can put a whole
// expression or a define's name there. No id is written; callers of AddDialogTemplates put one in
// front, as in "500 ".
std::string Dialog(const std::string& x) {
    return "DIALOGEX " + x + ", 0, 100, 50\nSTYLE WS_POPUP\nFONT 8, \"MS Shell Dlg\"\nBEGIN\nEND\n";
}

TEST(DamagedResources, APictureShorterThanItsHeaderIsReadWithinItsBytes) {
    platform::ui::EnsureApplication();
    // Heap copies of exactly these sizes, so that the sanitizer sees any read past them.
    for (std::size_t size : {13u, 14u, 15u, 16u, 39u, 41u}) {
        // The first four bytes claim a header of 12 or 40 bytes. With 39 bytes a claimed 40 ends
        // inside the header; with 41 a single byte follows it.
        for (DWORD header : {12u, 40u}) {
            std::vector<BYTE> bytes(size, 0);
            std::memcpy(bytes.data(), &header, 4);
            // Every size listed is above 10, so this sets byte 10; the modulo would matter if a
            // shorter size were added.
            bytes[10 % size] = 8;
            QImage image;
            platform::ui::DecodePicture(bytes, image);  // refused or decoded, never read beyond
        }
    }
    SUCCEED();
}

TEST(DamagedResources, TemplateNumbersThatNestWithoutEndAreRefused) {
    std::string error;
    // The brackets balance, so the depth alone is left as a reason to refuse the number, and the
    // message must say so.
    EXPECT_FALSE(platform::ui::DialogTemplate::Parse(Dialog(Repeat("(", 30000) + "1" + Repeat(")", 30000)), &error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
    // Prefix operators nest without any bracket, so a limit counted at brackets alone would miss
    // these two.
    EXPECT_FALSE(platform::ui::DialogTemplate::Parse(Dialog(Repeat("-", 30000) + "1")));
    EXPECT_FALSE(platform::ui::DialogTemplate::Parse(Dialog(Repeat("~", 30000) + "1")));
    // What real templates nest stays readable.
    EXPECT_TRUE(platform::ui::DialogTemplate::Parse(Dialog("((2 + 3) - (1))")));
}

TEST(DamagedResources, TemplateNumbersBeyondThirtyTwoBitsAreRefusedAndSumsWrap) {
    EXPECT_FALSE(platform::ui::DialogTemplate::Parse(Dialog("0xFFFFFFFFFFFFFFFF")));
    EXPECT_FALSE(platform::ui::DialogTemplate::Parse(Dialog("99999999999")));
    // Sums of the largest literals wrap instead of overflowing (the sanitizer watches).
    EXPECT_TRUE(platform::ui::DialogTemplate::Parse(Dialog(Repeat("4294967295 + ", 3000) + "1")));
    // Modulo 2^32 the literal 4294967295 is -1, so the bracket gives 0 + 1 + 1 = 2 and the minus
    // makes it -2. The test asks for acceptance, not for the value.
    EXPECT_TRUE(platform::ui::DialogTemplate::Parse(Dialog("-(0 - 4294967295 - 4294967295)")));
}

TEST(DamagedResources, ManyDefinesTakeTimeInProportion) {
    std::string script;
    for (int i = 0; i < 30000; ++i) script += "#define NAME" + std::to_string(i) + " " + std::to_string(i) + "\n";
    script += "500 " + Dialog("NAME29999");
    platform::ResourceTable table("defines");
    // Taken after the script is built, so that joining 30000 lines is not counted against the
    // parser.
    const auto start = Clock::now();
    std::string error;
    ASSERT_TRUE(platform::ui::AddDialogTemplates(table, script, &error)) << error;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    const auto t = platform::ui::FindDialogTemplate(500, &table);
    ASSERT_TRUE(t);
    // The template names the last define, so 29999 here shows that the whole list was kept and
    // searched.
    EXPECT_EQ(t->x, 29999);
}

TEST(DamagedResources, MenusThatNestWithoutEndAreRefusedAndCommentsDoNotRecurse) {
    platform::ResourceTable table("menus");
    std::string deep = "MENU\nBEGIN\n";
    // Each POPUP gets its END below, so the script is well formed and its depth is what gets it
    // refused.
    for (int i = 0; i < 30000; ++i) deep += "POPUP \"p\"\nBEGIN\n";
    for (int i = 0; i < 30000; ++i) deep += "END\n";
    deep += "END\n";
    std::string error;
    EXPECT_FALSE(platform::ui::AddMenuResource(table, 1, deep, &error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;

    const std::string commented = "MENU\nBEGIN\n" + Repeat("// a comment line\n", 200000) +
                                  "POPUP \"&File\"\nBEGIN\nMENUITEM \"&Open\", 100\nEND\nEND\n";
    EXPECT_TRUE(platform::ui::AddMenuResource(table, 2, commented, &error)) << error;
}

TEST(DamagedResources, ADamagedTranslatedTemplateLeavesTheProgramsOwn) {
    platform::ResourceTable program("program");
    ASSERT_TRUE(platform::ui::AddDialogTemplates(program, "700 " + Dialog("7")));
    platform::ResourceTable pack("pack");
    // Width, height and END are missing. AddData stores the bytes as they are, so the damage first
    // matters when the template is looked up.
    const std::string damaged = "DIALOGEX 1, 2\nBEGIN";
    pack.AddData(platform::ResourceType::Dialog, 700, std::vector<BYTE>(damaged.begin(), damaged.end()));
    auto& chain = platform::ResourceChain::Instance();
    const platform::ResourceModule* previousProgram = chain.Program();
    const platform::ResourceModule* previousCurrent = chain.Current();
    chain.SetProgram(&program);
    chain.SetCurrent(&pack);
    const auto t = platform::ui::FindDialogTemplate(700);
    // The chain is shared by the whole process and now points at two local tables. It is put back
    // before ASSERT_TRUE, which returns from the test when it fails.
    chain.SetCurrent(previousCurrent);
    chain.SetProgram(previousProgram);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, 7);
}

// PNG is lossless, so the pixel read back later can be compared exactly with the colour given.
std::vector<BYTE> PngOf(QRgb colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

TEST(DamagedResources, AModuleMadeWhereAFreedOneWasGetsItsOwnPictures) {
    platform::ui::EnsureApplication();
    // The same storage for both, as an unloaded library's table and the next one's may share it.
    alignas(platform::ResourceTable) unsigned char storage[sizeof(platform::ResourceTable)];
    auto* first = new (storage) platform::ResourceTable("first");
    first->AddData(platform::ResourceType::Icon, 42, PngOf(qRgb(255, 0, 0)));
    // Loading the picture here matters beyond the check: anything remembered by address and id now
    // holds red for 42, and the second table has the same address and the same id.
    EXPECT_EQ(platform::ui::IconImage(platform::ui::LoadIconResource(42, first)).pixel(1, 1), qRgb(255, 0, 0));
    // Placement new has no matching delete, so the destructor is called by hand, before the
    // storage is used again.
    first->~ResourceTable();
    auto* second = new (storage) platform::ResourceTable("second");
    second->AddData(platform::ResourceType::Icon, 42, PngOf(qRgb(0, 0, 255)));
    EXPECT_EQ(platform::ui::IconImage(platform::ui::LoadIconResource(42, second)).pixel(1, 1), qRgb(0, 0, 255));
    second->~ResourceTable();
}

}  // namespace
