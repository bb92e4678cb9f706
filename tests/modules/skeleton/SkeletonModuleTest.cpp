// The walking skeleton, loaded as the program loads a device module: its entries, texts,
// template and run-time classes are found, a second module with a class and a text of the same
// name and number keeps its own, and all of it goes with the module.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Module.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScope.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/TestDriver.h"

namespace {

using InitEntry = int (*)(CRuntimeClass**);
using LanguageEntry = void (*)(LANGID);

constexpr UINT kName = 30001;
constexpr UINT kView = 30002;
constexpr UINT kNameItem = 30003;

const CRuntimeClass* ClassFrom(HMODULE module, const char* entry) {
    const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, entry));
    if (!init) return nullptr;
    CRuntimeClass* cls = nullptr;
    EXPECT_EQ(init(&cls), 0) << entry;
    return cls;
}

CString Caption(UINT id) {
    const auto t = platform::ui::FindDialogTemplate(id);
    return t ? t->caption : CString(u"<none>");
}

TEST(SkeletonModule, ItsEntriesTextsTemplateAndClassesAreItsOwnAndGoWithIt) {
    platform::ui::TestDriver driver;
    ASSERT_EQ(CRuntimeClass::FromName("CSkeletonView"), nullptr);

    HMODULE skeleton = LoadLibrary(CString(HERON_SKELETON_PLUGIN));
    ASSERT_NE(skeleton, nullptr) << platform::LastModuleError();
    for (const char* entry : {"SetDLLLanguage", "InitDll", "InitDllSettings", "InitDllAnalysis"})
        EXPECT_NE(GetProcAddress(skeleton, entry), nullptr) << entry;
    // Nothing but the entries leaves the plug-in: not even skeleton::Resources().
    EXPECT_EQ(GetProcAddress(skeleton, "_ZN8skeleton9ResourcesEv"), nullptr);
    reinterpret_cast<LanguageEntry>(GetProcAddress(skeleton, "SetDLLLanguage"))(1033);  // no pack: none current

    const CRuntimeClass* view = ClassFrom(skeleton, "InitDll");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->m_lpszClassName, "CSkeletonView");
    EXPECT_EQ(ClassFrom(skeleton, "InitDll"), view) << "a repeated call hands out the same class";
    EXPECT_EQ(ClassFrom(skeleton, "InitDllSettings"), view);
    EXPECT_EQ(ClassFrom(skeleton, "InitDllAnalysis"), view);
    EXPECT_STREQ(platform::RuntimeClassOwner(view), "skeleton");

    HMODULE twin = LoadLibrary(CString(HERON_TWIN_PLUGIN));
    ASSERT_NE(twin, nullptr) << platform::LastModuleError();
    const CRuntimeClass* twinView = ClassFrom(twin, "InitDll");
    ASSERT_NE(twinView, nullptr);
    EXPECT_STREQ(twinView->m_lpszClassName, "CSkeletonView");
    EXPECT_NE(twinView, view);

    const struct {
        const char* scope;
        const CRuntimeClass* view;
        const char16_t* name;
        const char16_t* caption;
    } cases[] = {
        {"skeleton", view, u"Skeleton module", u"Skeleton"},
        {"skeletontwin", twinView, u"Twin module", u"Twin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        const platform::ResourceScope scope(c.scope);
        EXPECT_EQ(CRuntimeClass::FromName("CSkeletonView"), c.view);
        EXPECT_EQ(platform::LoadStringOrEmpty(kName), c.name);
        EXPECT_EQ(Caption(kView), c.caption);
    }
    // The program finds the modules' data classes by name outside every scope; a module never
    // finds another module's.
    EXPECT_NE(CRuntimeClass::FromName("CSkeletonData"), nullptr);
    {
        const platform::ResourceScope scope("skeletontwin");
        EXPECT_EQ(CRuntimeClass::FromName("CSkeletonData"), nullptr);
    }

    // The program makes the view from the class the entry handed out: the view is built from the
    // skeleton's template and, updated by the frame, shows the skeleton's text, although the twin
    // was loaded later and holds the same numbers.
    auto* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = view;
    ASSERT_TRUE(
        frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, nullptr, 0, &context));
    frame->InitialUpdateFrame(nullptr, FALSE);
    CView* shown = frame->GetActiveView();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsKindOf(view));
    ASSERT_NE(shown->GetDlgItem(kNameItem), nullptr);
    EXPECT_EQ(shown->GetDlgItem(kNameItem)->GetWindowTextString(), CString(u"Skeleton module"));
    frame->DestroyWindow();  // the frame and its view delete themselves, before the module goes

    EXPECT_TRUE(FreeLibrary(twin));
    EXPECT_TRUE(FreeLibrary(skeleton));
    EXPECT_EQ(CRuntimeClass::FromName("CSkeletonView"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CSkeletonData"), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        const platform::ResourceScope scope(c.scope);
        EXPECT_EQ(CRuntimeClass::FromName("CSkeletonView"), nullptr);
        EXPECT_EQ(platform::LoadStringOrEmpty(kName), u"");
        EXPECT_EQ(Caption(kView), CString(u"<none>"));
    }
    EXPECT_EQ(platform::LoadStringOrEmpty(kName), u"");
}

}  // namespace
