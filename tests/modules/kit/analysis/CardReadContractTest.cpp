// The contracts of the analysis view's card read, run for each module's card (Tern and Morvane): a card of the
// module's models gives its data and no flag; a card the module's check refuses is of another
// model and gives no data; a reader that fails gives an aborted read, and one that fails once the
// view has the header gives invalid data after the texts the module's card layer tells; an erased
// card (after the erase that follows a stored read) is empty; an erase on a failing reader says it
// failed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "platform/scard/CardMedium.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using Bytes = std::vector<BYTE>;

struct GannetCard {
    using Card = gannet::CTernAutoSCard;
    using Data = gannet::CTernAutoData;
    static constexpr DeviceType kModel = SOMNIVALE_CEDAR;
    static constexpr int kSessions = 1;
    // Its card layer tells no text of its own.
    static inline const std::vector<UINT> kReadFailureTexts = {};
    static inline const std::vector<UINT> kDamagedTexts = {};
    static bool IsModel(const CDeviceSCardHeader& h) {
        return h.GetDeviceType() == HW_SOMNIVALE_BIRCH || h.GetDeviceType() == HW_SOMNIVALE_CEDAR;
    }
    static Bytes DeviceCard() {
        using namespace gannet_test;
        return MakeCard(3, 2, Join({SessionRecord(kHeaderV0, kRecords3)}));
    }
};

struct PetrelCard {
    using Card = petrel::CTernBilSCard;
    using Data = petrel::CTernBilData;
    static constexpr DeviceType kModel = SOMNIVALE_MAPLEST;
    static constexpr int kSessions = 2;
    static inline const std::vector<UINT> kReadFailureTexts = {petrel::CTernBilSCard::kTextCannotRead};
    static inline const std::vector<UINT> kDamagedTexts = {petrel::CTernBilSCard::kTextInvalidData};
    static bool IsModel(const CDeviceSCardHeader& h) {
        return h.GetDeviceType() == HW_SOMNIVALE_MAPLE || h.GetDeviceType() == HW_SOMNIVALE_MAPLEST;
    }
    static Bytes DeviceCard() { return petrel_test::NightsCard(); }
};

struct FinchCard {
    using Card = finch::CFinchSCard;
    using Data = finch::CFinchData;
    static constexpr DeviceType kModel = MORVANE_ALDER;
    static constexpr int kSessions = 2;
    // The card parser gives the sessions in their order: no download sort follows.
    static constexpr modkit::CardSessions kSessionOrder = modkit::CardSessions::AsParsed;
    static inline const std::vector<UINT> kReadFailureTexts = {};
    static inline const std::vector<UINT> kDamagedTexts = {};
    static bool IsModel(const CDeviceSCardHeader& h) { return h.GetDeviceType() == HW_MORVANE_ALDER; }
    static Bytes DeviceCard() { return finch_test::ToBytes(finch_test::BuildCard(finch_test::CardSpec{})); }
};

struct BilevelCard {
    using Card = bilevel::CBilevelSCard;
    using Data = bilevel::CBilevelData;
    static constexpr DeviceType kModel = MORVANE_MAPLE;
    static constexpr int kSessions = 2;
    static constexpr modkit::CardSessions kSessionOrder = modkit::CardSessions::AsParsed;
    // Another family's card is told as invalid data.
    static constexpr modkit::ForeignCard kForeign = modkit::ForeignCard::InvalidData;
    static inline const std::vector<UINT> kReadFailureTexts = {2124};
    static inline const std::vector<UINT> kDamagedTexts = {2125};
    static bool IsModel(const CDeviceSCardHeader& h) {
        return h.GetDeviceType() == HW_MORVANE_MAPLE || h.GetDeviceType() == HW_MORVANE_MAPLEST;
    }
    static Bytes DeviceCard() { return bilevel::test::ToBytes(bilevel::test::BuildCard(bilevel::test::CardSpec{})); }
};

// The Tern cards' sessions are sorted after the read.
template <class M>
constexpr modkit::CardSessions SessionOrder() {
    if constexpr (requires { M::kSessionOrder; })
        return M::kSessionOrder;
    else
        return modkit::CardSessions::Sort;
}

// Another model's card is told as one this version does not manage, unless the module says.
template <class M>
constexpr modkit::ForeignCard ForeignOf() {
    if constexpr (requires { M::kForeign; })
        return M::kForeign;
    else
        return modkit::ForeignCard::WrongModel;
}

Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= 0x5A;
    return b;
}

template <class M>
class CardReadContract : public ::testing::Test {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
    void SetUp() override {
        state = std::make_shared<card_test::MemoryCardState>();
        // The newest session ends at the card's end, where the backward search begins.
        state->bytes = Scrambled(M::DeviceCard());
    }
    std::unique_ptr<typename M::Card> MakeCard() const {
        return std::make_unique<typename M::Card>(std::make_unique<card_test::MemoryCard>(state));
    }
    // The read as the card thread runs it, with the module's check or another.
    template <class Check>
    int Read(Check check, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) {
        auto card = MakeCard();
        return modkit::ReadCardData<typename M::Data>(*card, check, cancel, flags, data, SessionOrder<M>(),
                                                      ForeignOf<M>());
    }

    std::shared_ptr<card_test::MemoryCardState> state;
    CEvent cancel{FALSE, FALSE};
};

using Configs = ::testing::Types<GannetCard, PetrelCard, FinchCard, BilevelCard>;
TYPED_TEST_SUITE(CardReadContract, Configs);

TYPED_TEST(CardReadContract, ACardOfTheModulesModelsGivesItsData) {
    modkit::CardErrorFlags flags;
    std::unique_ptr<CPPCData> data;
    ASSERT_EQ(this->Read(TypeParam::IsModel, flags, data), 0);
    EXPECT_FALSE(flags.Any());
    ASSERT_NE(data, nullptr);
    auto* typed = dynamic_cast<typename TypeParam::Data*>(data.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetDeviceType(), TypeParam::kModel);
    EXPECT_EQ(typed->GetSessionCount(), TypeParam::kSessions);
}

TYPED_TEST(CardReadContract, WhatCannotBeReadGivesItsFlagAndNoData) {
    struct Case {
        const char* what;
        bool failingReader;
        bool refusedModel;
        int code;  // the first flag's code
    } cases[] = {
        {"another model", false, true, ForeignOf<TypeParam>() == modkit::ForeignCard::InvalidData ? 1 : 2},
        {"a failing reader", true, false, 0},
    };
    for (const Case& c : cases) {
        this->SetUp();
        if (c.failingReader) this->state->failure = 0x8010000C;
        modkit::CardErrorFlags flags;
        std::unique_ptr<CPPCData> data;
        const int result = c.refusedModel ? this->Read([](const CDeviceSCardHeader&) { return false; }, flags, data)
                                          : this->Read(TypeParam::IsModel, flags, data);
        EXPECT_NE(result, 0) << c.what;
        EXPECT_EQ(flags.Code(), c.code) << c.what;
        EXPECT_EQ(data, nullptr) << c.what;
        EXPECT_TRUE(flags.texts.empty()) << c.what;
    }
}

TYPED_TEST(CardReadContract, TheCardLayersTextsComeBeforeItsFlag) {
    struct Case {
        const char* what;
        int goodReads;  // before the reader fails; -1 it does not
        std::vector<UINT> texts;
    } cases[] = {
        {"the card's own header read fails", 1, TypeParam::kReadFailureTexts},
        {"the card cannot be read whole", 2, TypeParam::kReadFailureTexts},
        {"a block that does not check", -1, TypeParam::kDamagedTexts},
    };
    for (const Case& c : cases) {
        this->SetUp();
        if (c.goodReads >= 0) {
            this->state->failure = 0x8010000C;
            this->state->goodReads = c.goodReads;
        } else {
            // The second data byte of the block after the header.
            this->state->bytes[(this->state->bytes[0] ^ 0x5A) + 2 + 2 + 1] ^= 0x01;
        }
        modkit::CardErrorFlags flags;
        std::unique_ptr<CPPCData> data;
        EXPECT_NE(this->Read(TypeParam::IsModel, flags, data), 0) << c.what;
        EXPECT_EQ(flags.Code(), 1) << c.what;
        EXPECT_EQ(flags.texts, c.texts) << c.what;
        EXPECT_EQ(data, nullptr) << c.what;
    }
}

TYPED_TEST(CardReadContract, AnErasedCardIsEmpty) {
    auto card = this->MakeCard();
    ASSERT_TRUE(modkit::EraseCardData(*card));
    modkit::CardErrorFlags flags;
    std::unique_ptr<CPPCData> data;
    EXPECT_NE(this->Read(TypeParam::IsModel, flags, data), 0);
    EXPECT_TRUE(flags.empty);
    EXPECT_EQ(flags.Code(), 3);
    EXPECT_EQ(data, nullptr);

    this->state->failure = 0x8010000C;
    EXPECT_FALSE(modkit::EraseCardData(*this->MakeCard()));
}

}  // namespace
