// The Finch plug-in loaded by path as the program loads it: its entries hand out the classes of its
// device view, settings form and analysis view under the module's own names, its language entry
// falls back to the program's English when no pack is found, and nothing else of the module leaves
// it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Module.h"
#include "platform/core/ResourceChain.h"
#include "tests/support/TestDriver.h"

namespace {

using InitEntry = int (*)(CRuntimeClass**);
using LanguageEntry = void (*)(LANGID);

TEST(FinchModule, ItsEntriesHandOutItsDeviceViewSettingsFormAndAnalysisView) {
    platform::ui::TestDriver driver;
    HMODULE module = LoadLibrary(CString(HERON_FINCH_PLUGIN));
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    EXPECT_EQ(GetProcAddress(module, "_ZN5finch9ResourcesEv"), nullptr);
    const struct {
        const char* entry;
        const char* className;
    } cases[] = {
        {"InitDll", "CFinchDevice"}, {"InitDllSettings", "CStdSettingView"}, {"InitDllAnalysis", "CFinchAnalysis"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, c.entry));
        ASSERT_NE(init, nullptr);
        CRuntimeClass* cls = nullptr;
        ASSERT_EQ(init(&cls), 0);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->m_lpszClassName, c.className);
        EXPECT_STREQ(platform::RuntimeClassOwner(cls), "finch");
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_NE(made, nullptr) << "creatable through its run-time class";
    }

    // No language pack in the program's folder: the program's own texts serve, for English as for a
    // language of another code, where the module once went on with an empty handle.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("heron-finch-module-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    platform::LanguageModules::Instance().SetFolder(empty);
    const auto language = reinterpret_cast<LanguageEntry>(GetProcAddress(module, "SetDLLLanguage"));
    ASSERT_NE(language, nullptr);
    for (const LANGID id : {LANGID(1033), LANGID(1036), LANGID(0x7FFF)}) {
        SCOPED_TRACE(id);
        language(id);
        EXPECT_EQ(platform::ResourceChain::Instance().Current(), nullptr);
    }
    platform::LanguageModules::Instance().SetFolder({});
    std::filesystem::remove_all(empty);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
