#pragma once
// What every device module's plug-in does alike when loaded by path as the program loads it: its
// language entry is there, its three class entries hand out the classes of its device screen,
// settings form and analysis view (each creatable and owned by the module), and nothing else of
// the module leaves it. Each module's test runs it with its own names.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Module.h"

namespace modulecontract {

struct Entries {
    const char* plugin;      // the built plug-in's path
    const char* module;      // the module's name, which owns its run-time classes
    const char* hiddenName;  // a symbol of the module's own that must not leave it
    const char* device;
    const char* settings;
    const char* analysis;
};

inline void ExpectEntries(const Entries& e) {
    using InitEntry = int (*)(CRuntimeClass**);
    HMODULE module = LoadLibrary(CString(e.plugin));
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    EXPECT_NE(GetProcAddress(module, "SetDLLLanguage"), nullptr);
    EXPECT_EQ(GetProcAddress(module, e.hiddenName), nullptr);
    const struct {
        const char* entry;
        const char* className;
    } cases[] = {{"InitDll", e.device}, {"InitDllSettings", e.settings}, {"InitDllAnalysis", e.analysis}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, c.entry));
        ASSERT_NE(init, nullptr);
        CRuntimeClass* cls = nullptr;
        ASSERT_EQ(init(&cls), 0);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->m_lpszClassName, c.className);
        EXPECT_STREQ(platform::RuntimeClassOwner(cls), e.module);
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_NE(made, nullptr) << "creatable through its run-time class";
    }
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace modulecontract
