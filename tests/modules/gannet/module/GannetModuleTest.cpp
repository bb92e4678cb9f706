// The Gannet plug-in loaded by path as the program loads it: its four entries, the classes they
// hand out, and the language pack its language entry makes current.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Module.h"
#include "platform/core/ResourceChain.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using InitEntry = int (*)(CRuntimeClass**);
using LanguageEntry = void (*)(LANGID);

// The one string id used by these tests: WritePack stores it in each pack and CurrentText reads it
// back, so the text returned tells which pack is current.
constexpr UINT kProbeText = 2487;  // "Device"

// Writes a pack holding the single probe string. The stream is a temporary that closes at the end
// of its statement, so the file is complete on disk before the caller names its folder to the
// loader.
void WritePack(const fs::path& file, const char16_t* text) {
    platform::ResourceTable table("pack");
    table.AddString(kProbeText, text);
    const auto bytes = platform::WriteLanguagePack(table);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own load of the plug-in and its own scratch folder; TearDown undoes both,
// along with the language state that outlives the fixture.
class GannetModule : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        module = LoadLibrary(CString(HERON_GANNET_PLUGIN));
        // A failure here skips the test body but not TearDown, which is why TearDown checks the
        // handle before freeing it.
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
    }
    void TearDown() override {
        // The current resource module and the pack folder are held outside the fixture. They are
        // reset before the plug-in is freed, so that neither carries over into the next test.
        platform::ResourceChain::Instance().SetCurrent(nullptr);
        platform::LanguageModules::Instance().SetFolder({});
        if (module) {
            EXPECT_TRUE(FreeLibrary(module));
        }
        fs::remove_all(folder);
    }
    // Gives null when the entry is not exported. A nonzero return code is recorded as a failure
    // without stopping the test, so callers still check the pointer.
    const CRuntimeClass* ClassFrom(const char* entry) {
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, entry));
        if (!init) return nullptr;
        // Starting from a non-null pointer means a null result comes either from the missing
        // export above or from the entry itself.
        CRuntimeClass* cls = reinterpret_cast<CRuntimeClass*>(this);  // overwritten by the entry
        EXPECT_EQ(init(&cls), 0) << entry;
        return cls;
    }
    // The probe text as the current resource module gives it, or "" without one.
    std::u16string CurrentText() {
        // No current module and a module without the string both end as empty text. A test that
        // must tell them apart asks the chain directly.
        const platform::ResourceModule* current = platform::ResourceChain::Instance().Current();
        if (!current) return u"";
        const std::u16string* text = current->FindString(kProbeText);
        return text ? *text : std::u16string();
    }
    // Goes through the exported entry, so the plug-in's own code picks the pack, as it would for
    // the program.
    void SetLanguage(LANGID language) {
        reinterpret_cast<LanguageEntry>(GetProcAddress(module, "SetDLLLanguage"))(language);
    }

    platform::ui::TestDriver driver;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("heron-gannet-module-" + std::to_string(::getpid()));
    HMODULE module = nullptr;
};

TEST_F(GannetModule, ItsEntriesHandOutItsThreeScreensAndNothingElseLeavesIt) {
    for (const char* entry : {"SetDLLLanguage", "InitDll", "InitDllSettings", "InitDllAnalysis"})
        EXPECT_NE(GetProcAddress(module, entry), nullptr) << entry;
    // This is the mangled name of gannet::Resources(). Finding no such symbol shows that the
    // function stays internal to the plug-in.
    EXPECT_EQ(GetProcAddress(module, "_ZN6gannet9ResourcesEv"), nullptr);
    const CRuntimeClass* view = ClassFrom("InitDll");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->m_lpszClassName, "CTernAutoDevice");
    EXPECT_EQ(ClassFrom("InitDll"), view) << "a repeated call hands out the same class";
    EXPECT_STREQ(platform::RuntimeClassOwner(view), "gannet");
    // Destroyed at the end of the test body, before TearDown frees the library that holds the
    // object's code.
    std::unique_ptr<CObject> made(view->CreateObject());
    EXPECT_NE(made, nullptr) << "creatable through its run-time class";
    const CRuntimeClass* settings = ClassFrom("InitDllSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->m_lpszClassName, "CPAPSettingsView");
    EXPECT_STREQ(platform::RuntimeClassOwner(settings), "gannet");
    const CRuntimeClass* analysis = ClassFrom("InitDllAnalysis");
    ASSERT_NE(analysis, nullptr);
    EXPECT_STREQ(analysis->m_lpszClassName, "CTernAutoAnalysis");
    EXPECT_STREQ(platform::RuntimeClassOwner(analysis), "gannet");
    std::unique_ptr<CObject> analysisView(analysis->CreateObject());
    EXPECT_NE(analysisView, nullptr) << "creatable through its run-time class";
}

TEST_F(GannetModule, TheLanguagePackIsChosenByIdentifierFromTheProgramFolderOnly) {
    WritePack(folder / "marlinenu.lang", u"Device (US)");  // any case
    WritePack(folder / "MarlinENG.lang", u"Device (UK)");
    WritePack(folder / "MarlinFRA.lang", u"Appareil");
    platform::LanguageModules::Instance().SetFolder(folder);
    const struct {
        LANGID language;
        const char16_t* text;
    } cases[] = {
        {1033, u"Device (US)"},  // US English by its own pack, never by the locale's code
        {2057, u"Device (UK)"},  // UK English is not 1033: its code, ENG
        {1036, u"Appareil"},
        {1031, u""},  // no German pack: none current, the program's texts serve
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The languages run in table order without a reset between them. French is current when
        // 1031 is set, so the empty text also shows that a missing pack drops the previous one.
        SetLanguage(c.language);
        EXPECT_EQ(CurrentText(), c.text);
    }
    // Nothing is looked for outside that folder.
    platform::LanguageModules::Instance().SetFolder(folder / "elsewhere");
    // 1036 found its pack in the first folder. The new folder is never created, so a pack turning
    // up now would have come from somewhere else.
    SetLanguage(1036);
    EXPECT_EQ(platform::ResourceChain::Instance().Current(), nullptr);
}

}  // namespace
