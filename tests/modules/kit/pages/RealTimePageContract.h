#pragma once
// The contracts of a device screen's real-time page on the kit's frame, for every module's page
// (instantiated in each module's page tests): the buffer counters' repeats, wraps, gaps and
// restarts keep the record's time base; leaving, hiding or destroying the page closes a record
// with its durations, and "No" to the question keeps it going; a file that can no longer be
// written closes the record with one message.
//
// What a module gives:
//
//   struct MyRealTimePage {
//       using Page = ...;  // its Page_RLTView: made from Data*
//       using Data = ...;
//       static constexpr const char* kScope = ...;  // the module's resource scope, or nullptr
//       static std::vector<BYTE> Buffer(int counter);  // a ten-second buffer of that counter
//       static std::vector<std::string> Files();       // its record's extensions, in file order
//       static std::vector<std::string> FillerFiles(); // those whose filler bytes alternate 250, 5
//       static constexpr const char* kBrokenFile = ...;  // the extension the file-error test breaks
//   };

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageFixture.h"

namespace pages_test {

template <class Module>
class RealTimePageContract : public PageTestOf<typename Module::Data, typename Module::Page> {
protected:
    using Base = PageTestOf<typename Module::Data, typename Module::Page>;
    void SetUp() override {
        Base::SetUp();
        this->Show(std::make_unique<typename Module::Page>(&this->m_data), u"RLTView", 10025, true);
    }
    void FeedCounter(int counter) { this->Feed(Module::Buffer(counter)); }
    std::string Bytes(const std::string& record, const std::string& ext) const {
        return ReadAll(this->Data() / (record + "." + ext));
    }

    const platform::ResourceScope m_scope{Module::kScope};
};

TYPED_TEST_SUITE_P(RealTimePageContract);

TYPED_TEST_P(RealTimePageContract, CountersGapsAndRepeatsKeepTheTimeBase) {
    const struct {
        const char* name;
        std::vector<int> before;  // fed before the start
        std::vector<int> counters;
        std::size_t length;                  // of every channel file
        std::vector<std::size_t> fillersAt;  // buffers that are placeholders
    } cases[] = {
        {"REPEAT", {}, {10, 11, 11, 12}, 750, {}},
        {"WRAP", {}, {65535, 0}, 500, {}},
        {"GAP3", {}, {65534, 1}, 1000, {1, 2}},
        {"GAP3W", {}, {65535, 2}, 1000, {1, 2}},
        {"FIRST", {3, 4}, {7, 8}, 500, {}},
        // A restarted counter: no thousands of placeholders.
        {"JUMP", {}, {5, 5000}, 500, {}},
    };
    const std::vector<std::string> fillers = TypeParam::FillerFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int counter : c.before) this->FeedCounter(counter);
        this->StartByHand(CString::FromUtf8(c.name));
        ASSERT_TRUE(this->m_page->IsRecordOpen());
        for (int counter : c.counters) this->FeedCounter(counter);
        this->StopWith(IDYES);
        ASSERT_FALSE(this->m_page->IsRecordOpen());
        for (const std::string& ext : TypeParam::Files()) {
            const std::string bytes = this->Bytes(c.name, ext);
            ASSERT_EQ(bytes.size(), c.length) << ext;
            if (std::find(fillers.begin(), fillers.end(), ext) == fillers.end()) continue;
            for (std::size_t unit : c.fillersAt)
                for (std::size_t k = 0; k < 250; ++k)
                    ASSERT_EQ(static_cast<BYTE>(bytes[unit * 250 + k]), k % 2 == 0 ? 250 : 5) << ext << " " << unit;
        }
        EXPECT_EQ(this->Value(std::string(c.name) + ".INI", u"Start Record", u"Real Record Duration"),
                  CString::FromUtf8(std::to_string(c.length / 250 * 10)));
    }
}

// "No" to stopping or leaving keeps the record going; "Yes" to leaving closes it with its
// durations and the device view shows its main page; hidden by the device view or destroyed
// (the program closing), the record is closed too.
TYPED_TEST_P(RealTimePageContract, LeavingHidingOrDestroyingThePageClosesTheRecord) {
    const std::string first = TypeParam::Files().front();
    this->StartByHand(u"KEEP");
    this->FeedCounter(1);
    this->StopWith(IDNO);
    EXPECT_TRUE(this->m_page->IsRecording());
    EXPECT_TRUE(this->m_page->StopButton().IsWindowEnabled());
    this->FeedCounter(2);
    EXPECT_EQ(this->Bytes("KEEP", first).size(), 500u);

    // Quit with No stays on the page; updates queued before Quit are dropped.
    this->m_host.heard.clear();
    this->m_host.buffer.RemoveAll();
    for (BYTE b : TypeParam::Buffer(3)) this->m_host.buffer.Add(b);
    this->m_page->PostMessage(WM_COMMAND, 10028, 0);
    this->m_driver.QueueBoxAnswer(IDNO);
    this->m_page->SendMessage(WM_COMMAND, 10001, 0);
    EXPECT_TRUE(this->m_host.Commands().empty());
    EXPECT_TRUE(this->m_page->IsRecordOpen());
    EXPECT_EQ(this->Bytes("KEEP", first).size(), 500u);
    this->m_driver.QueueBoxAnswer(IDYES);
    this->m_page->SendMessage(WM_COMMAND, 10001, 0);
    EXPECT_EQ(this->m_host.Commands(), std::vector<UINT>{10001});
    EXPECT_FALSE(this->m_page->IsRecordOpen());
    EXPECT_EQ(this->Value("KEEP.INI", u"Start Record", u"Real Record Duration"), CString(u"20"));

    this->StartByHand(u"HIDE");
    this->FeedCounter(9);
    this->m_page->ShowPage(SW_HIDE);
    EXPECT_FALSE(this->m_page->IsRecording());
    EXPECT_FALSE(this->m_page->IsRecordOpen());
    EXPECT_EQ(this->Value("HIDE.INI", u"Start Record", u"Real Record Duration"), CString(u"10"));

    this->m_page->ShowPage(SW_SHOW);
    this->StartByHand(u"GONE");
    ASSERT_TRUE(this->m_page->IsRecordOpen());
    this->FeedCounter(5);
    this->FeedCounter(6);
    this->m_page->DestroyWindow();
    EXPECT_EQ(this->Value("GONE.INI", u"Start Record", u"Real Record Duration"), CString(u"20"));
}

// A file removed, or a folder in its place: one message, the record closed with the buffer that
// reached every file, the page ready for the next.
TYPED_TEST_P(RealTimePageContract, AFileErrorClosesTheRecordWithOneMessage) {
    const std::vector<std::string> files = TypeParam::Files();
    const std::string broken = TypeParam::kBrokenFile;
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        const std::string name = folder ? "ERRD" : "ERR";
        this->StartByHand(CString::FromUtf8(name));
        this->FeedCounter(1);
        fs::remove(this->Data() / (name + "." + broken));
        if (folder) fs::create_directory(this->Data() / (name + "." + broken));
        this->m_driver.ClearBoxes();
        this->FeedCounter(2);
        this->FeedCounter(3);
        EXPECT_EQ(this->m_driver.Boxes().size(), 1u);
        EXPECT_FALSE(this->m_page->IsRecording());
        EXPECT_FALSE(this->m_page->IsRecordOpen());
        EXPECT_TRUE(this->m_page->StartButton().IsWindowEnabled());
        for (const std::string& ext : files) {
            if (ext != broken) {
                EXPECT_EQ(this->Bytes(name, ext).size(), 250u) << ext;
            }
        }
        EXPECT_EQ(this->Value(name + ".INI", u"Start Record", u"Real Record Duration"), CString(u"10"));
    }
}

REGISTER_TYPED_TEST_SUITE_P(RealTimePageContract, CountersGapsAndRepeatsKeepTheTimeBase,
                            LeavingHidingOrDestroyingThePageClosesTheRecord, AFileErrorClosesTheRecordWithOneMessage);

}  // namespace pages_test
