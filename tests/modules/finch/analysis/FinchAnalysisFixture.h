#pragma once
// The Morvane fixed-pressure analysis view in the analysis tests' frame, made from its run-time
// class, over a card held in memory (or the card backend in use) and a settings file of the
// test's own.

#include <memory>
#include <string>
#include <vector>

#include "modules/finch/analysis/CFinchAnalysis.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"
#include "tests/plover/card/MemoryCard.h"

namespace finch_test {

using finch::CFinchAnalysis;

// The card as the medium holds it.
inline std::vector<BYTE> OnCard(const CardSpec& plan) {
    std::vector<BYTE> bytes;
    for (BYTE b : ToBytes(BuildCard(plan))) bytes.push_back(b ^ 0x5A);
    return bytes;
}

// Ten nights of February 2026, 6 h 11 to 8 h 20 of use, the set pressure raised on the 6th; one
// record with a bad sum.
inline CardSpec Month() {
    CardSpec plan;
    plan.sessions.clear();
    for (BYTE day = 1; day <= 10; ++day) {
        SessionBytes s;
        s.day = day;
        s.month = 2;
        s.totalHours = static_cast<BYTE>(6 + day % 3);
        s.totalMinutes = static_cast<BYTE>(10 + day);
        s.usageHours = s.totalHours;
        s.usageMinutes = s.totalMinutes;
        s.meanPressure = static_cast<BYTE>(80 + 4 * day);
        s.setPressure = day < 6 ? 95 : 110;
        s.badSum = day == 8;
        plan.sessions.push_back(s);
    }
    return plan;
}

class FinchViewTest : public analysis_test::ViewTestOf<CFinchAnalysis> {
protected:
    explicit FinchViewTest(int width = 1000, int height = 700) : ViewTestOf(width, height, false) {}

    // The view made, reading from `plan` held in memory.
    void Open(const CardSpec& plan, int width = 1000, int height = 700) {
        card = std::make_shared<card_test::MemoryCardState>();
        card->bytes = OnCard(plan);
        Make(width, height);
        const auto state = card;
        View().SetCardFactory(
            [state] { return std::make_unique<finch::CFinchSCard>(std::make_unique<card_test::MemoryCard>(state)); });
    }
    // The card read to its end: the error told, or the data posted to the frame.
    bool Read() {
        const std::size_t errors = frame->Of(UM_SCARD_ERROR).size();
        const std::size_t posted = frame->Of(UM_SET_ANALYSIS_DATA).size();
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        return driver.PumpUntil(
            [&] {
                return !View().IsBusy() &&
                       (frame->Of(UM_SCARD_ERROR).size() > errors || frame->Of(UM_SET_ANALYSIS_DATA).size() > posted);
            },
            20000);
    }
    // The card read and its data shown once the frame stored it.
    void Show(const CardSpec& plan, int width = 1000, int height = 700) {
        Open(plan, width, height);
        ASSERT_TRUE(Read());
        ASSERT_TRUE(
            driver.PumpUntil([&] { return View().GetData() && View().GetData() == frame->document.get(); }, 10000));
        driver.Pump();
    }
    bool Erased() const { return card && card->bytes.size() > 1 && (card->bytes[1] ^ 0x5A) == SCARD_CONTROL_ERASED; }

    std::shared_ptr<card_test::MemoryCardState> card;
};

}  // namespace finch_test
