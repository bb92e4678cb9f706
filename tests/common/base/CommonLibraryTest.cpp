/*
 * Checks the library's start-up state in three independent tests: its place in the resource chain,
 * the stored graphics language, and the order of registered statics. The statics test registers
 * template functions that append "+N" or "-N" to one shared log, so the log's order is the order
 * of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "platform/core/ResourceChain.h"

namespace {

std::vector<std::string> g_log;

template <int N>
void Build() {
    g_log.push_back("+" + std::to_string(N));
}

template <int N>
void TakeDown() {
    g_log.push_back("-" + std::to_string(N));
}

using common::LibraryStatic;

}  // namespace

TEST(CommonLibrary, LoadedLibraryIsInTheResourceChain) {
    EXPECT_TRUE(common::IsLibraryLoaded());
    ASSERT_NE(GetGraphicsHINSTANCE(), nullptr);
    EXPECT_STREQ(GetGraphicsHINSTANCE()->Name(), "Common");
    common::CommonResources().AddData(platform::ResourceType::Bitmap, 6999, {0x42, 0x4D});
    EXPECT_EQ(platform::ResourceChain::Instance().FindHolder(platform::ResourceType::Bitmap, 6999),
              GetGraphicsHINSTANCE());
}

TEST(CommonLibrary, GraphicsLanguageIsKept) {
    EXPECT_EQ(GetGraphicsNTRLanguage(), 0);
    SetGraphicsNTRLanguage(1036);
    EXPECT_EQ(GetGraphicsNTRLanguage(), 1036);
    // Restores the 0 that the first expectation needs if the test runs again in this process.
    SetGraphicsNTRLanguage(0);
}

TEST(CommonLibrary, StaticsAreBuiltInOrderAndTakenDownInReverse) {
    g_log.clear();
    common::LibraryStatics statics;
    // Registered as 4, 1, 3 but built as 1, 3, 4: the slot decides, not the order of registration.
    statics.Register(LibraryStatic::LanguageButtonBmpFilesPath, Build<4>, TakeDown<4>);
    statics.Register(LibraryStatic::ComboPeriodCurrentLanguage, Build<1>, TakeDown<1>);
    statics.Register(LibraryStatic::PDFOptions, Build<3>, nullptr);
    EXPECT_TRUE(g_log.empty());  // nothing before the start-up
    statics.Load();
    EXPECT_EQ(g_log, (std::vector<std::string>{"+1", "+3", "+4"}));
    statics.Register(LibraryStatic::ComboPeriodAllLabels, Build<2>, TakeDown<2>);        // late: at once
    statics.Register(LibraryStatic::ComboPeriodCurrentLanguage, Build<9>, TakeDown<9>);  // ignored
    statics.Unload();
    // Take-down reverses the real building order 1, 3, 4, 2, so the late 2 goes first. The 3
    // leaves no entry because its take-down is null.
    EXPECT_EQ(g_log, (std::vector<std::string>{"+1", "+3", "+4", "+2", "-2", "-4", "-1"}));
    EXPECT_FALSE(statics.IsLoaded());
}
