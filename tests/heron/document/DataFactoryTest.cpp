// The program's own table of data classes, without the classes the other tests register.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "heron/document/CHeronMainDoc.h"
#include "heron/document/DataFactory.h"
#include "heron/document/ModuleClasses.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace {

TEST(DataFactory, TheAutoCpapCodesMakeTheModulesDataObjectOfTheirModel) {
    CHeronMainDoc doc;
    for (int code : {2460, 2470}) {
        CPPCData* out = nullptr;
        ASSERT_EQ(doc.CreateData(out, code), 0) << code;
        std::unique_ptr<CPPCData> data(out);
        EXPECT_NE(dynamic_cast<gannet::CTernAutoData*>(data.get()), nullptr) << code;
        EXPECT_EQ(data->GetDeviceType(), code);
    }
    CPPCData* none = nullptr;
    EXPECT_EQ(doc.CreateData(none, 2465), -1);
}

// Every row of the modules' table: no code served twice, and the card classes, where a module
// has them, made for the model asked.
TEST(ModuleClasses, EachCodeHasOneRowAndItsCardClassesAreOfThatModel) {
    std::set<int> codes;
    for (const heron::ModuleClasses& row : heron::ModuleClassTable()) {
        ASSERT_NE(row.data.create, nullptr);
        EXPECT_EQ(row.createSettings == nullptr, row.createCard == nullptr) << row.data.firstCode;
        for (int code = row.data.firstCode; code <= row.data.lastCode; code += 10) {
            EXPECT_TRUE(codes.insert(code).second) << code << " has two rows";
            EXPECT_EQ(heron::FindModuleClasses(code), &row) << code;
            std::unique_ptr<CPPCSettings> settings;
            std::unique_ptr<CDeviceSCard> card;
            const bool made = heron::MakeCardClasses(code, settings, card);
            EXPECT_EQ(made, row.createSettings != nullptr) << code;
            if (made) {
                ASSERT_TRUE(settings && card) << code;
                EXPECT_EQ(settings->GetDeviceType(), code);
            }
        }
    }
    EXPECT_TRUE(codes.count(2460) && codes.count(2470));
    std::unique_ptr<CPPCSettings> settings;
    std::unique_ptr<CDeviceSCard> card;
    EXPECT_FALSE(heron::MakeCardClasses(2465, settings, card));
    EXPECT_FALSE(settings || card);
}

}  // namespace
