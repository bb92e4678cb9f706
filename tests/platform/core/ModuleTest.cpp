/*
 * Loads a small plugin through LoadLibrary, calls the functions it exports and releases it again.
 * The plugin's path is fixed at build time and must be absolute, since the refusal cases show that
 * relative paths are turned down. Failures are checked twice: by the null or false result, and by
 * the text LastModuleError gives for them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/CString.h"
#include "platform/core/Module.h"

namespace {

using IntEntry = int (*)();

const CString kPlugin(HERON_TEST_PLUGIN);

TEST(Module, LoadsALibraryAndFindsItsEntries) {
    HMODULE module = LoadLibrary(kPlugin);
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    const auto answer = reinterpret_cast<IntEntry>(GetProcAddress(module, "HeronTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    // The plugin has no entry of this name, so the lookup must give null and leave an error text
    // that names the entry.
    EXPECT_EQ(GetProcAddress(module, "InitDll"), nullptr);
    EXPECT_NE(platform::LastModuleError().find("InitDll"), std::string::npos) << platform::LastModuleError();
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Module, ASecondLoadSharesTheFirstAndKeepsItLoaded) {
    HMODULE first = LoadLibrary(kPlugin);
    ASSERT_NE(first, nullptr) << platform::LastModuleError();
    const auto count = reinterpret_cast<IntEntry>(GetProcAddress(first, "HeronTestCount"));
    ASSERT_NE(count, nullptr);
    // The plugin's counter goes up by one per call, so before + 1 further down proves that the
    // library was neither loaded afresh nor unloaded in between.
    const int before = count();
    HMODULE second = LoadLibrary(kPlugin);
    EXPECT_EQ(second, first);
    // Each successful load needs its own FreeLibrary; after this one the second load still holds
    // the library.
    EXPECT_TRUE(FreeLibrary(first));
    const auto again = reinterpret_cast<IntEntry>(GetProcAddress(second, "HeronTestCount"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again(), before + 1) << "the same instance, still loaded";
    EXPECT_TRUE(FreeLibrary(second));
}

TEST(Module, RefusesWhatItCannotLoadAndSaysWhy) {
    struct Case {
        const char16_t* path;
        const char* reasonHas;
    };
    const Case cases[] = {
        {u"/no/such/folder/libfinch.so", "libfinch.so"},
        {u"libheron_test_plugin.so", "absolute"},  // no search path
        {u"./libheron_test_plugin.so", "absolute"},
        {u"", "absolute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.path).ToUtf8());
        EXPECT_EQ(LoadLibrary(c.path), nullptr);
        EXPECT_NE(platform::LastModuleError().find(c.reasonHas), std::string::npos) << platform::LastModuleError();
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetProcAddress(nullptr, "HeronTestAnswer"), nullptr);
}

}  // namespace
