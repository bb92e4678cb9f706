/*
 * Checks runtime class lookup, kind tests and exceptions thrown by pointer. CSample registers
 * itself through its macros, while the module test adds class records built on the stack. Which
 * record a name yields depends on the ResourceScope alive at the moment of the lookup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/CException.h"
#include "platform/core/ResourceScope.h"

namespace {

class CSample : public CObject {
    DECLARE_DYNCREATE(CSample)
};
IMPLEMENT_DYNCREATE(CSample, CObject)

}  // namespace

TEST(CObject, ClassesAreCreatableByNameAndKnowTheirKind) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CSample");
    ASSERT_EQ(cls, RUNTIME_CLASS(CSample));
    std::unique_ptr<CObject> obj(cls->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CSample)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // Having a runtime class doesn't make a class creatable: CException is known by kind, yet
    // CreateObject gives null.
    EXPECT_EQ(RUNTIME_CLASS(CException)->CreateObject(), nullptr);
}

TEST(CObject, ExceptionsAreThrownAsPointersAndDeletedByTheCatcher) {
    try {
        AfxThrowResourceException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CResourceException)));
        CString text;
        EXPECT_TRUE(e->GetErrorMessage(text));
        EXPECT_FALSE(text.IsEmpty());
        // The catcher owns the exception, so its kind and message are read before it is deleted.
        e->Delete();
    }
}

TEST(CObject, AModulesClassesAreFoundInItsScopeAndNeverByAnotherModule) {
    // Three classes of one name, as modules define them, and one only a module has.
    const CRuntimeClass program{"ConfigSet", 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    const CRuntimeClass gannet{"ConfigSet", 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    const CRuntimeClass petrel{"ConfigSet", 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    const CRuntimeClass petrelOnly{"CPetrelData", 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    // Left unregistered on purpose: its owner can be found only through its base, petrelOnly.
    const CRuntimeClass derived{"CUnregistered", 0xFFFF, nullptr, &petrelOnly};
    // Registrations are declared after the records they point to, so they are destroyed first.
    const CRuntimeClassRegistration r1(&gannet, "gannet");
    const CRuntimeClassRegistration r2(&program);
    const CRuntimeClassRegistration r3(&petrel, "petrel");
    const CRuntimeClassRegistration r4(&petrelOnly, "petrel");
    const struct {
        const char* scope;
        const char* name;
        const CRuntimeClass* found;
    } cases[] = {
        {"gannet", "ConfigSet", &gannet},
        {"petrel", "ConfigSet", &petrel},
        {"osprey", "ConfigSet", &program},  // no class of its own: the program's
        {nullptr, "ConfigSet", &program},
        {"gannet", "CPetrelData", nullptr},     // never another module's
        {nullptr, "CPetrelData", &petrelOnly},  // the program creates a module's data by name
        {"gannet", "CSample", RUNTIME_CLASS(CSample)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scope ? c.scope : "program") + " " + c.name);
        // Lives for one pass, so a row's scope can't leak into the next. The expected results are
        // addresses because three records share one name.
        const platform::ResourceScope scope(c.scope);
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.found);
    }
    EXPECT_STREQ(platform::RuntimeClassOwner(&gannet), "gannet");
    EXPECT_STREQ(platform::RuntimeClassOwner(&derived), "petrel") << "a base's module";
    EXPECT_EQ(platform::RuntimeClassOwner(&program), nullptr);
    EXPECT_EQ(platform::RuntimeClassOwner(RUNTIME_CLASS(CSample)), nullptr);
}
