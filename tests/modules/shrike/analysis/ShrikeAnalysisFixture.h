#pragma once
// The fixed-pressure analysis view in a frame of the test's own, made from its run-time class,
// over a card held in memory and a settings file in a folder of the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/resources/ProgramResources.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "tests/modules/shrike/data/CardImages.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace shrike_test {

using shrike::CTernStdAnalysis;

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Answers as the program's frame does: it adopts the data a card read posts and hands it back
// once stored.
class Frame : public CFrameWnd {
public:
    Frame() {
        for (UINT m : {UM_SET_DEVICE_TASKS, UM_SCARD_ERROR, UM_SET_ANALYSIS_DATA})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                if (m == UM_SET_ANALYSIS_DATA) {
                    document.reset(reinterpret_cast<CPPCData*>(w));
                    if (holdStore) return LRESULT(0);
                    if (CView* view = GetActiveView())
                        view->PostMessage(UM_SET_ANALYSIS_DATA, w, reinterpret_cast<LPARAM>(patient));
                }
                return LRESULT(0);
            });
    }
    ~Frame() override { AfxSetMainWnd(nullptr); }
    int Count(UINT message) const {
        int n = 0;
        for (const Heard& h : heard) n += h.message == message ? 1 : 0;
        return n;
    }
    std::vector<Heard> heard;
    std::unique_ptr<CPPCData> document;
    CQLDataPatient* patient = nullptr;  // handed with the data
    bool holdStore = false;             // the data kept, not yet handed back as stored
};

class ShrikeAnalysis : public ::testing::Test {
protected:
    ShrikeAnalysis() {
        heron::RegisterStringTable();
        m_dir =
            std::filesystem::temp_directory_path() / ("heron-shrike-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_profileBefore = GetProfileFile();
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
    }
    ~ShrikeAnalysis() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        driver.Pump();
        SetProfileFile(m_profileBefore);
        std::filesystem::remove_all(m_dir);
    }
    // The program's settings file, written whole.
    void Settings(const std::string& text) { std::ofstream(m_dir / "cfmain.ini", std::ios::binary) << text; }
    std::string SettingsText() const {
        std::ifstream in(m_dir / "cfmain.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string File(const std::string& name) const { return (m_dir / name).string(); }
    // `memoryCard` false: the view reads through the card backend in use.
    void Open(const CardSpec& plan, int width = 1000, int height = 700, CQLDataPatient* patient = nullptr,
              bool memoryCard = true) {
        card = std::make_shared<card_test::MemoryCardState>();
        for (BYTE b : shrike_test::ToBytes(shrike_test::BuildCard(plan))) card->bytes.push_back(b ^ 0x5A);
        frame = new Frame;
        CCreateContext context;
        context.m_pNewViewClass = CTernStdAnalysis::GetThisClass();
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height), nullptr, nullptr,
                                  0, &context));
        AfxSetMainWnd(frame);
        frame->patient = patient;
        frame->InitialUpdateFrame(nullptr, TRUE);
        frame->RecalcLayout();
        view = dynamic_cast<CTernStdAnalysis*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        if (!memoryCard) return;
        const auto state = card;
        view->SetCardFactory([state] {
            return std::make_unique<shrike::CTernStdSCard>(std::make_unique<card_test::MemoryCard>(state));
        });
    }
    // The card read to its end: the data shown, or the error told.
    bool Read() {
        view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        return driver.PumpUntil(
            [&] { return !view->IsBusy() && (frame->Count(UM_SCARD_ERROR) > 0 || view->GetData()); }, 20000);
    }

    // The card read and the data shown, stored by the frame.
    void Show(const CardSpec& plan, int width = 1000, int height = 700, CQLDataPatient* patient = nullptr) {
        Open(plan, width, height, patient);
        ASSERT_TRUE(Read());
        ASSERT_TRUE(
            driver.PumpUntil([&] { return view->GetData() && view->GetData() == frame->document.get(); }, 10000));
        driver.Pump();
    }

    std::filesystem::path m_dir;
    CString m_profileBefore;
    platform::ui::TestDriver driver;
    std::shared_ptr<card_test::MemoryCardState> card;
    Frame* frame = nullptr;
    CTernStdAnalysis* view = nullptr;
};

inline CardSpec Month() {
    CardSpec plan;
    plan.sessions.clear();
    // Ten nights of February 2026, 6 h 10 to 8 h 40 of use, the set pressure raised on the 6th;
    // one record with a bad sum.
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

}  // namespace shrike_test
