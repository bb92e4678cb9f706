// The program's own table of data classes, without the classes the other tests register.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "heron/document/CHeronMainDoc.h"
#include "heron/document/DataFactory.h"
#include "heron/document/ModuleClasses.h"
#include "heron/patients/CardCheckListPage.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "tests/modules/bilevel/data/DeviceImages.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

TEST(DataFactory, TheAutoCpapCodesMakeTheModulesDataObjectOfTheirModel) {
    CHeronMainDoc doc;
    for (int code : {2460, 2470}) {
        CPPCData* out = nullptr;
        // CreateData returns 0 and hands the new object over through the pointer. The caller has
        // to free it, so it goes into a unique_ptr at once.
        ASSERT_EQ(doc.CreateData(out, code), 0) << code;
        std::unique_ptr<CPPCData> data(out);
        EXPECT_NE(dynamic_cast<gannet::CTernAutoData*>(data.get()), nullptr) << code;
        EXPECT_EQ(data->GetDeviceType(), code);
    }
    CPPCData* none = nullptr;
    // 2465 lies between two codes that are served, so a factory that accepted the whole range of
    // numbers would fail here.
    EXPECT_EQ(doc.CreateData(none, 2465), -1);
}

TEST(DataFactory, TheMorvaneAutoCpapCodesMakeTheOspreyDataObjectWithoutCardClasses) {
    CHeronMainDoc doc;
    for (int code : {2410, 2420}) {
        CPPCData* out = nullptr;
        ASSERT_EQ(doc.CreateData(out, code), 0) << code;
        std::unique_ptr<CPPCData> data(out);
        EXPECT_NE(dynamic_cast<osprey::COspreyData*>(data.get()), nullptr) << code;
        EXPECT_EQ(data->GetDeviceType(), code);
        std::unique_ptr<CPPCSettings> settings;
        std::unique_ptr<CDeviceSCard> card;
        // False is the normal answer for a device whose card the program does not write; the two
        // pointers are then not to be used.
        EXPECT_FALSE(heron::MakeCardClasses(code, settings, card)) << code;
    }
}

// The Morvane bilevel codes: the module's data object, no card classes (the module writes no
// card), and a download's body stored and read back through the factory's objects.
TEST(DataFactory, TheMorvaneBilevelCodesMakeTheBilevelDataObjectWhoseBodyRoundTrips) {
    CHeronMainDoc doc;
    for (int code : {2430, 2440}) {
        CPPCData* out = nullptr;
        ASSERT_EQ(doc.CreateData(out, code), 0) << code;
        std::unique_ptr<CPPCData> data(out);
        auto* made = dynamic_cast<bilevel::CBilevelData*>(data.get());
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetDeviceType(), code);
        std::unique_ptr<CPPCSettings> settings;
        std::unique_ptr<CDeviceSCard> card;
        EXPECT_FALSE(heron::MakeCardClasses(code, settings, card)) << code;

        bilevel::test::DeviceImageSpec plan;
        // Two nights, the second on another day, so that sessions mixed up or read twice would not
        // compare equal.
        plan.nights = {bilevel::test::DeviceNight{}, bilevel::test::DeviceNight{.header = {.day = 0x15}}};
        made->SetRawData(bilevel::test::BuildDeviceImage(plan).image);
        made->SetTotalSessionsCount(2);
        // The sessions are built from the raw image, so the image and the number of sessions have
        // to be set before this call.
        ASSERT_EQ(made->SortSessionFromDLD(), 0) << code;
        const auto stored = plover_test::Stored([&](CArchive& ar) { made->Serialize(ar); });
        CPPCData* again = nullptr;
        ASSERT_EQ(doc.CreateData(again, code), 0) << code;
        std::unique_ptr<CPPCData> loaded(again);
        auto* back = dynamic_cast<bilevel::CBilevelData*>(loaded.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(plover_test::Loaded(stored, [&](CArchive& ar) { back->Serialize(ar); }), 0u) << code;
        // The sessions are there as soon as Serialize has read the body; unlike the test for code
        // 2490 below, no second SortSessionFromDLD is needed.
        ASSERT_EQ(back->GetSessionCount(), 2) << code;
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(*back->GetBilevelSession(i) == *made->GetBilevelSession(i)) << i;
        // The device code has to reach the settings inside each session too, not just the data
        // object itself.
        EXPECT_EQ(back->GetBilevelSession(0)->GetSessionSettings().GetDeviceType(), code);
        // Storing the loaded object again must give the same bytes, which also covers fields that
        // the comparison of sessions leaves out.
        EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { back->Serialize(ar); }), stored) << code;
    }
}

// A bilevel download stored and read back through the factory's object: 0 written after the base
// archive, any other value read as an older layout, and the same sessions rebuilt from the image.
TEST(DataFactory, ABilevelDownloadRoundTripsThroughItsDataObject) {
    CHeronMainDoc doc;
    CPPCData* out = nullptr;
    ASSERT_EQ(doc.CreateData(out, 2490), 0);
    std::unique_ptr<CPPCData> data(out);
    auto* bilevel = dynamic_cast<petrel::CTernBilData*>(data.get());
    ASSERT_NE(bilevel, nullptr);
    EXPECT_EQ(bilevel->GetDeviceType(), SOMNIVALE_MAPLEST);
    const petrel_test::Bytes image = petrel_test::DeviceImage();
    CByteArray raw;
    // The array gets its size first, because the copy writes straight into its buffer and does not
    // make it grow.
    raw.SetSize(static_cast<INT_PTR>(image.size()));
    std::copy(image.begin(), image.end(), raw.GetData());
    bilevel->SetRawData(raw);
    bilevel->SetTotalSessionsCount(2);
    ASSERT_EQ(bilevel->SortSessionFromDLD(), 0);
    const petrel_test::Bytes stored = plover_test::Stored([&](CArchive& ar) { bilevel->Serialize(ar); });
    // Must come before the next line, which steps back four bytes from the end.
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(petrel_test::Bytes(stored.end() - 4, stored.end()), (petrel_test::Bytes{0, 0, 0, 0}));

    for (BYTE last : {0, 1}) {
        petrel_test::Bytes file = stored;
        // The closing number takes four bytes, lowest first, so changing the byte at size - 4
        // turns 0 into 1. The first pass leaves the file as stored, the second makes it look like
        // the older layout.
        file[file.size() - 4] = last;
        CPPCData* again = nullptr;
        ASSERT_EQ(doc.CreateData(again, 2490), 0);
        std::unique_ptr<CPPCData> loaded(again);
        auto* back = dynamic_cast<petrel::CTernBilData*>(loaded.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(plover_test::Loaded(file, [&](CArchive& ar) { back->Serialize(ar); }), 0u);
        // Only the closing value tells the two layouts apart: the file ending in 1 is marked as
        // deprecated but still loads.
        EXPECT_EQ(back->IsSerializeVersionDeprecated(), last == 1);
        // Builds the sessions from the image that was loaded, in both passes, before they are
        // counted and compared.
        ASSERT_EQ(back->SortSessionFromDLD(), 0);
        ASSERT_EQ(back->GetSessionCount(), bilevel->GetSessionCount());
        for (int i = 0; i < back->GetSessionCount(); ++i) {
            const auto* a = dynamic_cast<petrel::CTernBilSession*>(back->GetTernSession(i));
            const auto* b = dynamic_cast<petrel::CTernBilSession*>(bilevel->GetTernSession(i));
            // GetTernSession gives the base type, and a cast to the wrong class gives null; both
            // are checked before they are dereferenced.
            ASSERT_TRUE(a && b);
            EXPECT_FALSE(*a != *b) << i;
        }
    }
}

TEST(DataFactory, TheFixedPressureCodeMakesItsDataObjectAndItsCardCanBePrepared) {
    CHeronMainDoc doc;
    CPPCData* out = nullptr;
    ASSERT_EQ(doc.CreateData(out, 2450), 0);
    std::unique_ptr<CPPCData> data(out);
    EXPECT_NE(dynamic_cast<shrike::CTernStdData*>(data.get()), nullptr);
    EXPECT_EQ(data->GetDeviceType(), 2450);

    std::unique_ptr<CTernBaseSettings> settings;
    std::unique_ptr<CTernDeviceSCard> card;
    // The page hands its objects out by their base types, so the casts below show that the
    // module's own classes were made.
    ASSERT_TRUE(CardCheckListPage::MakeCardObjects(2450, settings, card));
    EXPECT_NE(dynamic_cast<shrike::CTernStdSettings*>(settings.get()), nullptr);
    EXPECT_NE(dynamic_cast<shrike::CTernStdSCard*>(card.get()), nullptr);
}

// The Morvane fixed-pressure card read from the reader, kept in a ".pat2" through the document,
// and loaded again into the object the factory makes: the card image parsed again gives the same
// data. Its card is never written, so no card classes are prepared for it.
TEST(DataFactory, TheMorvaneFixedPressureCodeMakesItsDataObjectWithoutCardClasses) {
    CHeronMainDoc doc;
    CPPCData* out = nullptr;
    ASSERT_EQ(doc.CreateData(out, 2400), 0);
    std::unique_ptr<CPPCData> made(out);
    EXPECT_NE(dynamic_cast<finch::CFinchData*>(made.get()), nullptr);
    // The object has to know its code before any card is read into it.
    EXPECT_EQ(made->GetDeviceType(), 2400);
    std::unique_ptr<CPPCSettings> settings;
    std::unique_ptr<CDeviceSCard> card;
    EXPECT_FALSE(heron::MakeCardClasses(2400, settings, card));
}

// The card in the reader, as the card holds it (scrambled).
std::vector<BYTE> FinchCardOnTheCard() {
    finch_test::CardSpec layout;
    // Four of the layout's errors are left at their defaults and this one is set to 5, which makes
    // it recognisable in the counters checked after reloading.
    layout.errorArea[3] = 5;
    std::vector<BYTE> bytes = finch_test::ToBytes(finch_test::BuildCard(layout));
    // The built card is plain, so each byte is XORed with the mask to give the form the reader
    // expects to undo.
    for (BYTE& b : bytes) b ^= kCardScrambleMask;
    return bytes;
}

// Shared by the two tests below, which differ only in how the card reaches the reader; a card must
// be in place before the call. It returns void so that ASSERT can be used.
void DownloadStoreAndReload() {
    finch::CFinchSCard reader;
    finch::CFinchData data;
    CEvent cancel;
    ASSERT_EQ(reader.DownloadData(data, cancel), 0);

    CHeronMainDoc doc;
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("heron-finch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const CString path = CString::FromUtf8((folder / "PAT00000042_202602101412.pat2").string());
    ASSERT_EQ(doc.SaveDataFile(&data, path, u"PAT00000042"), 0);
    int code = 0;
    CString puid;
    // The header comes first because its device code decides which class has to be made before the
    // rest of the file can be loaded into it.
    ASSERT_EQ(doc.ReadDataFileHeader(path, code, puid), 0);
    EXPECT_EQ(code, 2400);
    CPPCData* again = nullptr;
    ASSERT_EQ(doc.CreateData(again, code), 0);
    std::unique_ptr<CPPCData> loaded(again);
    ASSERT_EQ(doc.LoadDataFile(loaded.get(), path), 0);
    // Everything needed is in memory by now, so the folder can go before the comparisons.
    std::filesystem::remove_all(folder);

    auto* back = dynamic_cast<finch::CFinchData*>(loaded.get());
    ASSERT_NE(back, nullptr);
    // The fixed number keeps the loop below from passing with nothing to compare, as two empty
    // objects would also have equal counts.
    ASSERT_EQ(back->GetSessionCount(), 2);
    ASSERT_EQ(back->GetSessionCount(), data.GetSessionCount());
    for (int i = 0; i < data.GetSessionCount(); ++i)
        EXPECT_EQ(*back->GetFinchSession(i) == *data.GetFinchSession(i), 1) << i;
    ASSERT_NE(back->GetSettings(0), nullptr);
    EXPECT_TRUE(*back->GetSettings(0) == *data.GetSettings(0));
    EXPECT_EQ(back->GetSettings(0)->GetPressure(), data.GetSettings(0)->GetPressure());
    EXPECT_EQ(back->GetSerialNumber(), data.GetSerialNumber());
    EXPECT_EQ(back->GetDownloadDateTime(), data.GetDownloadDateTime());
    // The 5 put into the card's error area at index 3 shows up here as device counter 3 and also
    // as counter 104 of the other group, after the way through card, file and reload.
    EXPECT_EQ(back->GetDeviceErrorCounter(3), 5u);
    EXPECT_EQ(back->GetHHErrorCounter(104), 5u);
}

using FinchDataFileFromTheImageFile = card_test::CardImageFileTest;

TEST_F(FinchDataFileFromTheImageFile, DownloadStoreAndReload) {
    // The image must be in the file before the download starts, since the reader takes the card's
    // contents from there.
    m_file.Put(FinchCardOnTheCard());
    DownloadStoreAndReload();
}

using FinchDataFileFromPcsc = card_test::CardOnPcscTest;

TEST_F(FinchDataFileFromPcsc, DownloadStoreAndReload) {
    // Here the same bytes come through a card inserted in the reader, and a failed insertion ends
    // the test before the download.
    ASSERT_TRUE(m_reader.Insert(FinchCardOnTheCard()));
    DownloadStoreAndReload();
}

// Every row of the modules' table: no code served twice, and the card classes, where a module
// has them, made for the model asked.
TEST(ModuleClasses, EachCodeHasOneRowAndItsCardClassesAreOfThatModel) {
    // Filled across all rows, so that a code claimed by two different rows is noticed and not just
    // one repeated within a row.
    std::set<int> codes;
    for (const heron::ModuleClasses& row : heron::ModuleClassTable()) {
        ASSERT_NE(row.data.create, nullptr);
        // A row has both card functions or neither; one alone could not prepare a card.
        EXPECT_EQ(row.createSettings == nullptr, row.createCard == nullptr) << row.data.firstCode;
        // Codes go up in tens, so a row from 2460 to 2470 is checked for these two and not for the
        // numbers between.
        for (int code = row.data.firstCode; code <= row.data.lastCode; code += 10) {
            // insert reports false in second when the code was already in the set.
            EXPECT_TRUE(codes.insert(code).second) << code << " has two rows";
            // Compares addresses: the lookup must lead to this very row of the table and not to
            // one that merely looks the same.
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
    // The loop above would pass on an empty table, so these codes are asked for by name.
    EXPECT_TRUE(codes.count(2480) && codes.count(2490));
    EXPECT_TRUE(codes.count(2460) && codes.count(2470) && codes.count(2450) && codes.count(2400));
    std::unique_ptr<CPPCSettings> settings;
    std::unique_ptr<CDeviceSCard> card;
    EXPECT_FALSE(heron::MakeCardClasses(2465, settings, card));
    // For a code without a row, both pointers stay empty as well as the answer being false.
    EXPECT_FALSE(settings || card);
}

}  // namespace
