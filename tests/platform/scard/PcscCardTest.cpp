// The card class through PC/SC end to end: a pcscd of the test's own with a virtual reader,
// and a memory card of our own in it. Skipped where no pcscd can be started here.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/scard/CSCard.h"
#include "platform/scard/CardMedium.h"
#include "tests/platform/scard/PcscDaemon.h"
#include "tests/platform/scard/VirtualCard.h"

namespace {

using scard_test::PcscDaemon;
using scard_test::VirtualCard;
using Bytes = VirtualCard::Bytes;

// 31 is odd, so the values repeat only after 256 bytes, and a block read from a wrong offset
// nearby does not match.
Bytes Pattern(std::size_t n) {
    Bytes v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 31 + 7);
    return v;
}

Bytes Of(const CByteArray& a) {
    return {a.begin(), a.end()};
}

// Every test starts a daemon of its own and attaches its card through the daemon's port. Start
// holds a lock until Stop, so test programs running side by side take turns at the one pcscd
// socket.
class PcscCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = PcscDaemon::CannotRun(); !why.empty()) GTEST_SKIP() << "PC/SC not tested: " << why;
        if (!m_daemon.Start()) GTEST_SKIP() << "PC/SC not tested: " << m_daemon.Failure();
        CSCard::UseReader();
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped, and then there is no card. The card is
        // removed while the daemon it is attached to still runs.
        if (m_card) m_card->Remove();
        m_daemon.Stop();
    }

    // Inserts a card holding `image` and waits until the reader reports it.
    void Insert(const Bytes& image, int stuckByte = -1) {
        m_card = std::make_unique<VirtualCard>(m_daemon.Port(), image);
        // Set before the card goes in, so that the reader never meets it without the stuck byte.
        // The default of -1 names no byte.
        m_card->SetStuckByte(stuckByte);
        m_card->Insert();
        WaitForCard();
    }
    // Takes the card out and waits until the reader has seen it go.
    void TakeOut() {
        m_card->Remove();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // A new object each round, so that no try leans on a connection made by an earlier
            // one.
            CSCard probe;
            if (probe.ConnectToCard() != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // FAIL returns from this helper only; the calling test goes on, but counts as failed.
        FAIL() << "the reader still reports the card taken out";
    }
    void WaitForCard() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        int result = -1;
        while (std::chrono::steady_clock::now() < deadline) {
            CSCard probe;
            if ((result = probe.ConnectToCard()) == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the virtual card never showed in the reader (last result " << std::hex << result
               << "): " << m_daemon.Log();
    }

    PcscDaemon m_daemon;
    std::unique_ptr<VirtualCard> m_card;
};

TEST_F(PcscCardTest, ReadsTheFirstBytesOrTheWholeCard) {
    const Bytes image = Pattern(1000);
    Insert(image);
    CSCard card;
    ASSERT_EQ(card.InitContext(), 0);
    ASSERT_EQ(card.ConnectToCard(), 0);
    struct Case {
        int wanted, read;
    } cases[] = {{256, 256}, {0, 1000}, {1000, 1000}, {4000, 1000}, {129, 129}};
    // All cases share one connected card object, so each read has to start again at the first
    // byte.
    for (const Case& c : cases) {
        CEvent cancel;
        CByteArray buffer;
        int count = c.wanted;
        ASSERT_EQ(card.Read(buffer, count, cancel), 0) << c.wanted;
        EXPECT_EQ(count, c.read) << c.wanted;
        EXPECT_EQ(Of(buffer), Bytes(image.begin(), image.begin() + c.read)) << c.wanted;
    }
}

TEST_F(PcscCardTest, WritesFromTheStartAndRefusesWhatDoesNotFit) {
    Bytes image = Pattern(600);
    Insert(image);
    CSCard card;
    CByteArray data;
    // Flipping all bits makes each of the 300 bytes differ from what the card holds there (the
    // first goes from 0x07 to 0xF8), so a byte left unwritten would show.
    for (unsigned char b : Pattern(300)) data.Add(static_cast<BYTE>(b ^ 0xFF));
    ASSERT_EQ(card.Write(data, 300), 0);
    for (int i = 0; i < 300; ++i) image[static_cast<std::size_t>(i)] = data[i];
    EXPECT_EQ(m_card->Image(), image);

    CByteArray tooLong;
    // The buffer really has 601 bytes, so it is the card's size of 600 that makes the write fail.
    tooLong.SetSize(601);
    EXPECT_EQ(card.Write(tooLong, 601), scard::kBadParameter);
    EXPECT_EQ(m_card->Image(), image) << "nothing written";
}

TEST_F(PcscCardTest, FormatIsCheckedByReadingBack) {
    Insert(Pattern(512));
    CSCard card;
    ASSERT_EQ(card.FormatCard(), 0);
    EXPECT_EQ(m_card->Image(), Bytes(512, 0));

    TakeOut();
    Bytes worn(512, 0);
    worn[300] = 0x55;
    // Byte 300 keeps its 0x55 whatever is written, which only reading back can reveal.
    Insert(worn, 300);
    CSCard again;
    EXPECT_EQ(again.FormatCard(), scard::kCommFailure) << "a byte that did not take the format";
}

TEST_F(PcscCardTest, StopInterruptsAReadUnderWay) {
    Insert(Pattern(0x8000));
    // The delay stretches the read of 32768 bytes to the 2.5 s named below, long enough to stop it
    // midway.
    m_card->SetDelay(std::chrono::milliseconds(10));
    CSCard card;
    CEvent cancel;
    CByteArray buffer;
    int count = 0;
    const int before = m_card->Commands();
    // Read blocks, so it runs on a thread of its own. It uses buffer and count by reference: they
    // must outlive it and are not looked at before get() returns. If an assertion leaves the test
    // early, the destructor of `reading` waits for the thread first.
    auto reading = std::async(std::launch::async, [&] { return card.Read(buffer, count, cancel); });
    // Stopped once the read has reached the card.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The time limit keeps the test from hanging if the read never gets to the card.
    while (m_card->Commands() < before + 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    cancel.SetEvent();
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reading.get(), scard::kCancelled);
    EXPECT_EQ(count, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the rest of a read takes 2.5 s";
}

TEST_F(PcscCardTest, CardTakenOutIsAFailureAndAnotherCardIsReadAgain) {
    Insert(Pattern(256));
    CSCard card;
    CEvent cancel;
    CByteArray buffer;
    int count = 0;
    // Leaves the object connected, so the next read starts from a connection whose card has gone.
    ASSERT_EQ(card.Read(buffer, count, cancel), 0);

    TakeOut();
    count = 0;
    const int result = card.Read(buffer, count, cancel);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, scard::kCancelled);
    EXPECT_NE(result, static_cast<int>(0x80100002)) << "kept for a bad card header";

    // 300 bytes instead of 256: a size remembered from the first card would cut this read short.
    const Bytes other = Pattern(300);
    Insert(other);
    count = 0;
    ASSERT_EQ(card.Read(buffer, count, cancel), 0) << "the same card object connects anew";
    EXPECT_EQ(Of(buffer), other);
}

}  // namespace
