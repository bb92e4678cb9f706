// The document's data factory and its current objects.

#include <gtest/gtest.h>

#include "heron/document/CHeronMainDoc.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

using heron_test::OtherData;
using heron_test::TestData;
using heron_test::TestSettings;

using Document = heron_test::HeronFixture;

// A code the factory knows yields a new object that the caller owns, hence the unique_ptr taken
// around each result.
TEST_F(Document, FactoryMakesTheModuleClassOfACodeAndRemembersTheCode) {
    CHeronMainDoc doc;
    CPPCData* out = nullptr;
    ASSERT_EQ(doc.CreateData(out, 2470), 0);
    std::unique_ptr<CPPCData> cedar(out);
    ASSERT_NE(dynamic_cast<TestData*>(cedar.get()), nullptr);
    EXPECT_EQ(cedar->GetDeviceType(), 2470) << "this class serves two models";
    EXPECT_EQ(doc.GetDeviceCode(), 2470);

    ASSERT_EQ(doc.CreateData(out, 2420), 0);
    std::unique_ptr<CPPCData> birch(out);
    EXPECT_NE(dynamic_cast<OtherData*>(birch.get()), nullptr);
    EXPECT_EQ(birch->GetDeviceType(), DEVICE_TYPE_NONE) << "the factory sets no type for this class";

    // A refused code must leave the output pointer alone, yet the document remembers the refused
    // code. GetDeviceCode is thus no proof that an object was made.
    CPPCData* untouched = birch.get();
    out = untouched;
    for (int code : {2435, 2510, -1, 2500}) {
        EXPECT_EQ(doc.CreateData(out, code), -1) << code;
        EXPECT_EQ(out, untouched) << code;
        EXPECT_EQ(doc.GetDeviceCode(), code);
    }
}

// Mode 1 hands the object over to the document; modes 0 and 2 copy into the current object. The
// result is 1 when something was taken, 0 when nothing was done and -1 when the classes do not
// match.
TEST_F(Document, SettersAdoptOrCopyByTheirRule) {
    CHeronMainDoc doc;
    auto given = std::make_unique<TestData>();
    given->serial = u"given";
    // Nothing current: a copy has nowhere to go.
    EXPECT_EQ(doc.SetData(nullptr, 1), 0);
    EXPECT_EQ(doc.SetData(given.get(), 0), 0);
    EXPECT_EQ(doc.SetData(given.get(), 2), 0);
    EXPECT_EQ(doc.GetData(), nullptr);

    // Allocated without a smart pointer because the document becomes its owner.
    TestData* adopted = new TestData();
    ASSERT_EQ(doc.SetData(adopted, 1), 1);
    EXPECT_EQ(doc.GetData(), adopted);
    EXPECT_EQ(doc.SetData(adopted, 1), 0) << "the current object itself: nothing is freed";
    EXPECT_EQ(doc.GetData(), adopted);

    // Copying fills the current object in place: the pointer stays the adopted one and just its
    // content changes.
    ASSERT_EQ(doc.SetData(given.get(), 2), 1);
    EXPECT_EQ(doc.GetData(), adopted);
    EXPECT_EQ(adopted->serial, u"given");
    EXPECT_EQ(given->serial, u"given") << "the copy stays the caller's";

    // Another module's object cannot be copied into this one: that would cut its own part off.
    OtherData other;
    other.serial = u"other";
    EXPECT_EQ(doc.SetData(&other, 0), -1);
    EXPECT_EQ(adopted->serial, u"given");
}

TEST_F(Document, AdoptingNewDataEmptiesTheDownloads) {
    // The downloads come from the history rebuild: one patient, one file.
    CHeronMainDoc doc;
    doc.SelectPatient(u"PAT00000001");
    TestData file;
    file.type = SOMNIVALE_CEDAR;
    CString folder;
    ASSERT_TRUE(doc.GetPatientFolder(u"PAT00000001", folder));
    // The folder is made first because the file below is saved under a full path inside it.
    ASSERT_TRUE(records::EnsureFolder(folder));
    ASSERT_EQ(doc.SaveDataFile(&file, folder + u"/PAT00000001_201307151432.pat2", u"PAT00000001"), 0);
    ASSERT_EQ(doc.RebuildDownloadHistory(), 0);
    ASSERT_EQ(doc.GetDownloads().size(), 1u);
    // The kept downloads belong to the rebuilt history, so taking over new data must drop them.
    doc.SetData(new TestData(), 1);
    EXPECT_TRUE(doc.GetDownloads().empty());
}

TEST_F(Document, SettingsAndCardsCopyOnlyWithinTheirClass) {
    CHeronMainDoc doc;
    TestSettings first;
    first.pressure = 7;
    // As with the data, copying settings while none are current does nothing and returns 0.
    EXPECT_EQ(doc.SetSettings(&first, 0), 0);
    auto* current = new TestSettings();
    ASSERT_EQ(doc.SetSettings(current, 1), 1);
    ASSERT_EQ(doc.SetSettings(&first, 2), 1);
    EXPECT_EQ(current->pressure, 7);

    int code = 0;
    // A type that has no device code is refused and the output keeps its 0.
    current->type = static_cast<DeviceType>(2455);
    EXPECT_EQ(doc.GetDeviceCodeFromSettings(code), -1);
    EXPECT_EQ(code, 0);
    current->type = SOMNIVALE_MAPLE;
    EXPECT_EQ(doc.GetDeviceCodeFromSettings(code), 0);
    EXPECT_EQ(code, 2480);

    auto* card = new CTernDeviceSCard();
    ASSERT_EQ(doc.SetCard(card, 1), 1);
    // Copying needs the same class on both sides: a card of the same class passes its type on,
    // while the base class object further down is refused with -1.
    CTernDeviceSCard same;
    same.SetCardType(SCARD_MAINTENANCE_CARD);
    EXPECT_EQ(doc.SetCard(&same, 0), 1);
    EXPECT_EQ(card->GetCardType(), SCARD_MAINTENANCE_CARD);
    CDeviceSCard base;
    EXPECT_EQ(doc.SetCard(&base, 0), -1);

    doc.FreeSettings();
    doc.FreeCard();
    EXPECT_EQ(doc.GetSettings(), nullptr);
    EXPECT_EQ(doc.GetCard(), nullptr);
    // With the settings freed there is nothing to take a code from, so the call fails instead of
    // giving the last one.
    EXPECT_EQ(doc.GetDeviceCodeFromSettings(code), -1);
}

TEST_F(Document, SelectingAPatientWithoutARecordGivesAnEmptyOne) {
    CHeronMainDoc doc;
    doc.SelectPatient(u"PAT00000042");
    // A patient without a stored record still gets an object, under the chosen identifier and with
    // empty fields, so callers need not handle null here.
    ASSERT_NE(doc.GetPatient(), nullptr);
    EXPECT_EQ(doc.GetPUID(), u"PAT00000042");
    EXPECT_TRUE(doc.GetPatient()->m_PatientInfo.m_sLastName.IsEmpty());
}

}  // namespace
