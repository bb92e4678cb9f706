// The Tern cards read and written through both card backends, for every module with a Tern card:
// a card-image file, and a PC/SC reader (pcscd with the virtual reader and a virtual card;
// skipped where pcscd cannot be started here). A card read back parses; a prescription written
// reads back as written.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/kit/tern/card/TernCardTest.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr std::size_t kCardSize = 4096;

struct GannetCard {
    using Card = gannet::CTernAutoSCard;
    using Data = gannet::CTernAutoData;
    using Settings = gannet::CTernAutoSettings;
    static constexpr const char* kName = "gannet";
    static constexpr DeviceType kModel = SOMNIVALE_CEDAR;
    static constexpr int kSessions = 1;
    static constexpr const char16_t* kSerial = u"SN2470000123";

    // Its newest session ending at the card's end.
    static Bytes DeviceCard() {
        using namespace gannet_test;
        return MakeCard(3, 2, Join({SessionRecord(kHeaderV0, kRecords3)}));
    }
    static Settings Prescription() {
        Settings s(SOMNIVALE_BIRCH);
        s.SetSerialNumber(u"SN2460000007");
        s.SetConsPressure(95);
        return s;
    }
};

struct PetrelCard {
    using Card = petrel::CTernBilSCard;
    using Data = petrel::CTernBilData;
    using Settings = petrel::CTernBilSettings;
    static constexpr const char* kName = "petrel";
    static constexpr DeviceType kModel = SOMNIVALE_MAPLEST;
    static constexpr int kSessions = 2;
    static constexpr const char16_t* kSerial = u"SN2490000123";

    static Bytes DeviceCard() { return petrel_test::NightsCard(); }
    static Settings Prescription() {
        Settings s(SOMNIVALE_MAPLEST);
        s.SetSerialNumber(u"SN2490000007");
        s.SetHighPressureSetting(165);
        return s;
    }
};

using tern_test::Scrambled;

template <class M>
typename M::Settings Prescription() {
    typename M::Settings s = M::Prescription();
    s.SetPatientReference(u"REF00001");
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(5));
    return s;
}

// What the upload writes, as an in-memory card takes it.
template <class M>
Bytes ExpectedUpload() {
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes.assign(kCardSize, 0);
    typename M::Card card(std::make_unique<card_test::MemoryCard>(state));
    card.SetMask(0x0480);
    typename M::Settings s = Prescription<M>();
    EXPECT_EQ(card.UploadData(&s, u"Martin", u"Luc", u"", u""), 1);
    return Scrambled(Bytes(state->bytes.begin(), state->bytes.begin() + M::Card::kUploadSize));
}

// Reads the card, parses it, writes a prescription and reads that back; `onCard` gives the
// card's bytes as they lie on the card now.
template <class M>
void ReadParseWrite(const std::function<Bytes()>& onCard) {
    typename M::Card card;
    typename M::Data data;
    CEvent cancel;
    ASSERT_EQ(card.DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetDeviceType(), M::kModel);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), M::kSessions);
    EXPECT_EQ(data.GetSerialNumber(), CString(M::kSerial));

    card.SetMask(0x0480);
    typename M::Settings s = Prescription<M>();
    ASSERT_EQ(card.UploadData(&s, u"Martin", u"Luc", u"", u""), 1);
    CByteArray back;
    int count = M::Card::kUploadSize;
    ASSERT_EQ(card.Read(back, count, cancel), 0);
    ASSERT_EQ(count, M::Card::kUploadSize);
    const Bytes expected = ExpectedUpload<M>();
    EXPECT_EQ(Bytes(back.begin(), back.end()), expected);
    const Bytes now = onCard();
    ASSERT_GE(now.size(), expected.size());
    EXPECT_EQ(Bytes(now.begin(), now.begin() + M::Card::kUploadSize), Scrambled(expected));
}

using Modules = ::testing::Types<GannetCard, PetrelCard>;

class ModuleNames {
public:
    template <class M>
    static std::string GetName(int) {
        return M::kName;
    }
};

template <class M>
class CardImageFile : public card_test::CardImageFileTest {};
TYPED_TEST_SUITE(CardImageFile, Modules, ModuleNames);

TYPED_TEST(CardImageFile, ReadParseWrite) {
    this->m_file.Put(Scrambled(TypeParam::DeviceCard()));
    ReadParseWrite<TypeParam>([this] { return this->m_file.Image(); });
}

TYPED_TEST(CardImageFile, NoCardIsTheReadersCode) {
    typename TypeParam::Card card;
    typename TypeParam::Data data;
    CEvent cancel;
    EXPECT_NE(card.DownloadData(data, cancel), 0);
    CByteArray raw;
    EXPECT_EQ(data.GetRawData(raw), 0);
}

template <class M>
class CardOnPcsc : public card_test::CardOnPcscTest {};
TYPED_TEST_SUITE(CardOnPcsc, Modules, ModuleNames);

TYPED_TEST(CardOnPcsc, ReadParseWrite) {
    ASSERT_TRUE(this->m_reader.Insert(Scrambled(TypeParam::DeviceCard())));
    ReadParseWrite<TypeParam>([this] { return this->m_reader.Image(); });
}

}  // namespace
