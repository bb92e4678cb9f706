#include "platform/core/CException.h"

#include <gtest/gtest.h>

#include <memory>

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
        e->Delete();
    }
}
