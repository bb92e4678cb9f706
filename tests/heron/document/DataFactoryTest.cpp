// The program's own table of data classes, without the classes the other tests register.

#include <gtest/gtest.h>

#include <memory>

#include "heron/document/CHeronMainDoc.h"
#include "heron/document/DataFactory.h"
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

}  // namespace
