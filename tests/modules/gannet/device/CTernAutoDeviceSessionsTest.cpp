// The device screen's feeds of the session display against the simulated device: the session in
// progress with its flow records across the ring's end, the stored sessions walked with "<" and
// ">" (one of them across the ring's end), one session alone, and none.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "modules/gannet/screens/CDisplaySessionView.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"

namespace {

using devsim::gannet::GannetDevice;
using gannet::CDisplaySessionView;
using gannet::CTernAutoDevice;
using screentest::Screen;

// Gives ring words as bytes, high byte first: 0x1234 becomes 0x12, 0x34. The index is passed on
// unreduced, so a session across the ring's end relies on RingWord to wrap it. RingWord is called
// on a copy, which leaves the const device untouched.
std::vector<BYTE> Words(const GannetDevice& g, unsigned from, unsigned count) {
    std::vector<BYTE> bytes;
    GannetDevice copy = g;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t w = copy.RingWord(from + i);
        bytes.push_back(static_cast<BYTE>(w >> 8));
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
    }
    return bytes;
}

// Copies the view's buffer as it is at this moment; the callers pause the worker first so that a
// cycle cannot change it halfway.
std::vector<BYTE> Buffer(Screen& s) {
    CByteArray b;
    s.view->CopyStreamBuffer(b);
    return std::vector<BYTE>(b.GetData(), b.GetData() + b.GetSize());
}

// A stored session as the display gets it: the header and the records, without the markers.
std::vector<BYTE> Stored(const GannetDevice& g, unsigned at, unsigned minutes) {
    // Words at and at + 39 are the markers left out: 38 header words lie between them, and the
    // records start at at + 40 with three words a minute. For 20 minutes that is 76 + 120 = 196
    // bytes.
    std::vector<BYTE> bytes = Words(g, at + 1, 38);
    const std::vector<BYTE> records = Words(g, at + 40, 3 * minutes);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

class Sessions : public screentest::ScreenTest {};

TEST_F(Sessions, TheSessionInProgressWithItsFlowRecordsAcrossTheRingEnd) {
    Screen s([](GannetDevice& g) {
        g.EmptyRing(g.ringSize - 200);
        g.AddSession(16, 3, 24, 22, 30, 20, 100);  // 100 words: the write position is 100 before the end
        g.SetCurrentSession(10);                   // 120 words from 62 before the end
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    ASSERT_NE(display, nullptr);
    s.Command(CTernAutoDevice::ID_CURRENT_SESSION);
    EXPECT_TRUE(display->IsWindowVisible());
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(display->CurrentSessionSize(), 40u);
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CURRENT_SESSION);
    // Cleared between two cycles, so that the reads seen are one cycle's from its first.
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.sim->ClearReceived();
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    ASSERT_TRUE(Until([&] { return s.MemoryReads().size() >= 3; }));
    ASSERT_TRUE(s.view->PauseWorkerThread());
    const unsigned P = s.Device([](GannetDevice& g) { return g.writePosition; });
    const screentest::Texts reads = s.MemoryReads();
    char split[2][16];
    // The flow records are 10 * 12 = 120 words from P + 38, which is 62 words before the end; the
    // other 58 come from the ring's start at 0x1000. Address and count are hexadecimal, six and
    // four digits, so the second request reads 0001000003A.
    std::snprintf(split[0], sizeof split[0], "0%06X%04X", P + 38, 62u);
    std::snprintf(split[1], sizeof split[1], "0%06X%04X", 0x1000u, 58u);
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads[1], split[0]);
    EXPECT_EQ(reads[2], split[1]);
    std::vector<BYTE> expected = s.Device([&](GannetDevice& g) { return Words(g, P, 40); });
    // Word w of record r is r * 16 + w, so word 5 of record 3 is 0x35. No two words are equal, and
    // a part lost, doubled or swapped at the ring's end shows. The highest, 9 * 16 + 11 = 155,
    // still fits the low byte.
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned w = 0; w < 12; ++w) {
            expected.push_back(0);
            expected.push_back(static_cast<BYTE>(r * 16 + w));
        }
    EXPECT_EQ(Buffer(s), expected) << "the header, then the ten records whole";
    EXPECT_TRUE(driver.Boxes().empty());
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    // Back: the main page polls again.
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
}

TEST_F(Sessions, StoredSessionsAreWalkedBackAndForthAcrossTheRingEnd) {
    unsigned at[3] = {};
    Screen s([&](GannetDevice& g) {
        // A session takes 40 words and 3 more a minute. The first, 40 + 90 = 130, leaves 120 words
        // before the end; the second, 40 + 135 = 175, runs 55 words past it.
        g.EmptyRing(g.ringSize - 250);
        g.AddSession(14, 3, 24, 22, 45, 30, 80);  // 130 words
        at[0] = g.newestSession;
        g.AddSession(15, 3, 24, 23, 5, 45, 90);  // 175 words, across the end
        at[1] = g.newestSession;
        g.AddSession(16, 3, 24, 22, 30, 20, 100);
        at[2] = g.newestSession;
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    ASSERT_NE(display, nullptr);
    auto loaded = [&] { return Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }); };
    auto enabled = [&](UINT id) { return display->GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    // The worker is paused for the copy and then let go again, since the next step needs its
    // reads. EXPECT is used because a failing ASSERT returns without a value, which a lambda with
    // a result does not allow.
    auto shown = [&] {
        EXPECT_TRUE(s.view->PauseWorkerThread());
        const std::vector<BYTE> b = Buffer(s);
        EXPECT_TRUE(s.view->ResumeWorkerThread());
        return b;
    };
    const std::vector<BYTE> newest = s.Device([&](GannetDevice& g) { return Stored(g, at[2], 20); });
    const std::vector<BYTE> middle = s.Device([&](GannetDevice& g) { return Stored(g, at[1], 45); });

    s.Command(CTernAutoDevice::ID_ALL_SESSIONS);
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_STORED_SESSION);
    // The newest session has the highest number: 2 with three sessions stored, 0 when it is alone.
    // The size checked next is the header's in bytes, 38 * 2 = 76.
    EXPECT_EQ(display->m_SessionNumber, 2);
    EXPECT_EQ(display->SessionSize(), 76);
    EXPECT_TRUE(enabled(CDisplaySessionView::kPreviousButton));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown(), newest);

    s.Command(CTernAutoDevice::ID_PREVIOUS_SESSION);
    // Without this the session already shown would satisfy loaded() at once, and the buffer could
    // be compared before the new one is read.
    display->m_pSession.reset();
    display->m_bSessionLoaded = false;  // as the display's own "<" does after the view's step
    EXPECT_EQ(display->m_SessionNumber, 1);
    EXPECT_TRUE(enabled(CDisplaySessionView::kNextButton));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown(), middle) << "read in two parts and shown whole";

    // Not below 1.
    s.Command(CTernAutoDevice::ID_PREVIOUS_SESSION);
    EXPECT_EQ(display->m_SessionNumber, 1);
    EXPECT_FALSE(enabled(CDisplaySessionView::kPreviousButton));

    s.Command(CTernAutoDevice::ID_NEXT_SESSION);
    display->m_pSession.reset();
    display->m_bSessionLoaded = false;
    EXPECT_EQ(display->m_SessionNumber, 2);
    EXPECT_FALSE(enabled(CDisplaySessionView::kNextButton)) << "the newest again";
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown(), newest);
    // Past the newest: nothing moves.
    s.Command(CTernAutoDevice::ID_NEXT_SESSION);
    EXPECT_EQ(display->m_SessionNumber, 2);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(Sessions, OneSessionAloneAndNone) {
    {
        Screen s([](GannetDevice& g) {
            g.EmptyRing(0);
            g.AddSession(16, 3, 24, 22, 30, 20, 100);
        });
        ASSERT_NE(s.view, nullptr);
        CDisplaySessionView* display = s.view->Pages().SessionView();
        s.Command(CTernAutoDevice::ID_ALL_SESSIONS);
        ASSERT_TRUE(Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }));
        // A single session has no neighbour on either side, so both buttons are off.
        for (UINT id : {CDisplaySessionView::kPreviousButton, CDisplaySessionView::kNextButton})
            EXPECT_FALSE(display->GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
        EXPECT_EQ(display->m_SessionNumber, 0);
    }
    {
        Screen s([](GannetDevice& g) { g.EmptyRing(0); });
        ASSERT_NE(s.view, nullptr);
        s.Command(CTernAutoDevice::ID_ALL_SESSIONS);
        // With an empty ring the command ends at this box: the display stays hidden and the worker
        // keeps running in configuration mode.
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"WARNING, no session recorded !"));
        EXPECT_FALSE(s.view->Pages().SessionView()->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
        EXPECT_TRUE(s.view->Worker().IsRunning());
    }
}

// The export button of the display: the device screen's data as a text table, under the
// patient reference, confirmed once written.
TEST_F(Sessions, TheExportWritesTheDataAsATextTableUnderThePatientReference) {
    Screen s([](GannetDevice& g) {
        g.EmptyRing(0);
        g.AddSession(16, 3, 24, 22, 30, 20, 100);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    s.Command(CTernAutoDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "heron-device-export.txt";
    // A file left by an earlier run could otherwise be read back as this run's result.
    std::filesystem::remove(file);
    driver.QueueFileAnswer(CString::FromUtf8(file.string()));
    s.Command(CTernAutoDevice::ID_EXPORT_SESSIONS);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    const CString reference = s.view->GetData().CurrentSettings().GetPatientReference();
    // The name proposed comes from the patient reference; when that is empty the question falls
    // back to the pattern *.txt.
    EXPECT_EQ(driver.FileQuestions()[0].fileName, reference.IsEmpty() ? CString(u"*.txt") : reference + u".txt");
    CString text;
    s.view->GetData().ASCIIExport(text);
    // The file is UTF-16 with the low byte first: the mark FF FE, then each unit low byte before
    // high, so 'A' is 41 00. The text is exported again from the same data, so the two must agree
    // byte for byte.
    std::vector<unsigned char> expected = {0xFF, 0xFE};
    for (const char16_t c : text.view()) {
        expected.push_back(static_cast<unsigned char>(c & 0xFF));
        expected.push_back(static_cast<unsigned char>(c >> 8));
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              expected);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text, CString(u"Operation Done!"));
    std::filesystem::remove(file);
}

}  // namespace
