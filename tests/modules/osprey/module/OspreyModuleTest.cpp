// The Osprey plug-in loaded by path as the program loads it: the entries of its device screen,
// settings form and analysis view hand out their classes, and nothing else of the module leaves
// it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Module.h"
#include "tests/support/TestDriver.h"

namespace {

using InitEntry = int (*)(CRuntimeClass**);

TEST(OspreyModule, ItsEntriesHandOutItsDeviceScreenSettingsFormAndAnalysisView) {
    platform::ui::TestDriver driver;
    HMODULE module = LoadLibrary(CString(HERON_OSPREY_PLUGIN));
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    EXPECT_NE(GetProcAddress(module, "SetDLLLanguage"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "_ZN6osprey9ResourcesEv"), nullptr);
    struct Case {
        const char* entry;
        const char* className;
    } cases[] = {
        {"InitDll", "COspreyDevice"}, {"InitDllSettings", "CPAPSettingsView"}, {"InitDllAnalysis", "COspreyAnalysis"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, c.entry));
        ASSERT_NE(init, nullptr);
        CRuntimeClass* cls = nullptr;
        ASSERT_EQ(init(&cls), 0);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->m_lpszClassName, c.className);
        EXPECT_STREQ(platform::RuntimeClassOwner(cls), "osprey");
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_NE(made, nullptr) << "creatable through its run-time class";
    }
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
