#pragma once
// A module's card-download fixture with pcscd of its own and the virtual reader (skipped where
// PC/SC cannot run), and what every analysis view does with a good card put into it: read through
// the reader, stored, shown, and erased once stored when the settings ask for it. Each module's
// card-download test runs it with its own card.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "tests/modules/kit/card/CardBackends.h"

namespace analysis_test {

template <class CardDownload>
class CardDownloadOnPcscOf : public CardDownload {
protected:
    void SetUp() override {
        CardDownload::SetUp();
        if (const std::string why = m_reader.Start(); !why.empty()) GTEST_SKIP() << "PC/SC not tested: " << why;
    }
    void TearDown() override {
        m_reader.Stop();
        CardDownload::TearDown();
    }

    // `scrambled` holds `sessions` sessions, a night each.
    void ReadsAGoodCardAndErasesItOnceStored(std::vector<BYTE> scrambled, int sessions) {
        this->Action(1);
        ASSERT_TRUE(m_reader.Insert(std::move(scrambled)));
        this->Read();
        const auto& errors = this->frame->Of(UM_SCARD_ERROR);
        ASSERT_TRUE(errors.empty()) << errors[0].lParam;
        ASSERT_NE(this->frame->document, nullptr);
        EXPECT_EQ(this->frame->document->GetSessionCount(), sessions);
        EXPECT_EQ(this->View().GetNightCount(), sessions);
        const std::vector<BYTE> now = m_reader.Image();
        ASSERT_GT(now.size(), 2u);
        EXPECT_EQ(now[1] ^ 0x5A, SCARD_CONTROL_ERASED);
    }

    card_test::VirtualReader m_reader;
};

}  // namespace analysis_test
