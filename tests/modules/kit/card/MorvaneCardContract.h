#pragma once
// The contracts every Morvane module's memory card keeps (instantiated in each module's card test):
// the pressure unit word, a raw card image parsed as a download is, a failing reader leaving the
// data empty, and the card read through both backends (an image file, and PC/SC with the virtual
// reader, skipped where pcscd cannot run here).
//
// What a module gives: `MorvaneCardOf` over its card class, data object, builder plan and
// card-image builder, instantiated with `MORVANE_CARD_CONTRACTS`.
//
// The builder's default plan holds two sessions, inventory number "INV0000042" and reference
// "REF12345".

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "plover/card/CDeviceSCard.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/plover/card/MemoryCard.h"

namespace card_test {

// The bytes of `image` as a card stores them (scrambled).
inline std::vector<BYTE> ScrambledImage(const CByteArray& image) {
    std::vector<BYTE> b(image.GetData(), image.GetData() + image.GetSize());
    for (BYTE& x : b) x ^= kCardScrambleMask;
    return b;
}

// A card in memory with `image` on it.
inline std::shared_ptr<MemoryCardState> CardHolding(const CByteArray& image) {
    auto state = std::make_shared<MemoryCardState>();
    state->bytes = ScrambledImage(image);
    return state;
}

template <class CardClass, class DataClass, class SpecClass, CByteArray (*build)(const SpecClass&)>
struct MorvaneCardOf {
    using Card = CardClass;
    using Data = DataClass;
    using Spec = SpecClass;
    static CByteArray Build(const Spec& plan) { return build(plan); }
};

template <class M>
class MorvaneCardContract : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TYPED_TEST_SUITE_P(MorvaneCardContract);

TYPED_TEST_P(MorvaneCardContract, PressureUnitWord) {
    const struct {
        WORD word;
        CPAP_PRESSURE_UNIT unit;
    } cases[] = {{0, PRESSURE_UNIT_CMH2O}, {0xFF, PRESSURE_UNIT_HPA}, {1, PRESSURE_UNIT_CMH2O}};
    for (const auto& c : cases) {
        typename TypeParam::Spec plan;
        plan.unitWord = c.word;
        typename TypeParam::Data data;
        ASSERT_EQ(TypeParam::Card::ParseData(data, TypeParam::Build(plan)), 0);
        EXPECT_EQ(data.GetCurrentSettings()->GetPressureUnit(), c.unit) << c.word;
    }
}

TYPED_TEST_P(MorvaneCardContract, RawCardImageGoesThroughTheCardParser) {
    typename TypeParam::Data data;
    data.SetRawData(TypeParam::Build({}));
    EXPECT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));
}

TYPED_TEST_P(MorvaneCardContract, AFailingReaderReadsNothing) {
    auto state = CardHolding(TypeParam::Build({}));
    state->failure = static_cast<LONG>(0x8010000C);
    typename TypeParam::Card card(std::make_unique<MemoryCard>(state));
    typename TypeParam::Data data;
    CEvent cancel;
    EXPECT_NE(card.DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetSessionCount(), 0);
}

REGISTER_TYPED_TEST_SUITE_P(MorvaneCardContract, PressureUnitWord, RawCardImageGoesThroughTheCardParser,
                            AFailingReaderReadsNothing);

// The default card read through the backend in use.
template <class M>
void ReadsTheCard() {
    typename M::Card card;
    typename M::Data data;
    CEvent cancel;
    ASSERT_EQ(card.DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
    EXPECT_EQ(data.GetCurrentSettings()->GetPatientReference(), CString(u"REF12345"));
}

template <class M>
class MorvaneCardImageFile : public CardImageFileTest {};

TYPED_TEST_SUITE_P(MorvaneCardImageFile);

TYPED_TEST_P(MorvaneCardImageFile, Reads) {
    this->m_file.Put(ScrambledImage(TypeParam::Build({})));
    ReadsTheCard<TypeParam>();
}

REGISTER_TYPED_TEST_SUITE_P(MorvaneCardImageFile, Reads);

template <class M>
class MorvaneCardOnPcsc : public CardOnPcscTest {};

TYPED_TEST_SUITE_P(MorvaneCardOnPcsc);

TYPED_TEST_P(MorvaneCardOnPcsc, Reads) {
    ASSERT_TRUE(this->m_reader.Insert(ScrambledImage(TypeParam::Build({}))));
    ReadsTheCard<TypeParam>();
}

REGISTER_TYPED_TEST_SUITE_P(MorvaneCardOnPcsc, Reads);

// The three suites for a module's `MorvaneCardOf`, in namespace card_test.
#define MORVANE_CARD_CONTRACTS(prefix, ...)                                     \
    using prefix##Card = __VA_ARGS__;                                           \
    INSTANTIATE_TYPED_TEST_SUITE_P(prefix, MorvaneCardContract, prefix##Card);  \
    INSTANTIATE_TYPED_TEST_SUITE_P(prefix, MorvaneCardImageFile, prefix##Card); \
    INSTANTIATE_TYPED_TEST_SUITE_P(prefix, MorvaneCardOnPcsc, prefix##Card)

}  // namespace card_test
