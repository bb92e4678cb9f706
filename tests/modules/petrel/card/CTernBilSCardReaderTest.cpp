// The bilevel card read and written through both card backends: a card-image file, and a
// PC/SC reader (pcscd with the virtual reader and a virtual card; skipped where pcscd cannot be
// started here). A card read back parses; a prescription written reads back as written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/platform/scard/PcscDaemon.h"
#include "tests/platform/scard/VirtualCard.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilData;
using petrel::CTernBilSCard;
using petrel::CTernBilSettings;
using petrel_test::Bytes;

// Both fixtures choose a card backend through static calls of CSCard and then run the same
// ReadParseWrite, whose default-built card object uses the backend in force. That choice holds for
// the whole process, so it must be made before a card is used. The expected bytes come from the
// same prescription uploaded to an in-memory card, which makes the backends comparable byte for
// byte.
constexpr std::size_t kCardSize = 4096;

// XOR with a constant undoes itself, so one function both scrambles and unscrambles: 0x00 becomes
// 0x5A, and 0x5A becomes 0x00 again.
Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= 0x5A;
    return b;
}

// A card as the device leaves it, its newest session ending at the card's end.
Bytes DeviceCard() {
    return Scrambled(petrel_test::NightsCard());
}

// Used for the expected bytes and for the real upload alike; the two can only match if both start
// from the same settings, names and mask.
CTernBilSettings Prescription() {
    CTernBilSettings s(SOMNIVALE_MAPLEST);
    s.SetSerialNumber(u"SN2490000007");
    s.SetPatientReference(u"REF00001");
    s.SetHighPressureSetting(165);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(5));
    return s;
}

// What the upload writes, as an in-memory card takes it.
Bytes ExpectedUpload() {
    auto state = std::make_shared<card_test::MemoryCardState>();
    // The card starts zeroed, so a byte the upload skipped would stay zero here and differ from a
    // device card that held something else there.
    state->bytes.assign(kCardSize, 0);
    CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
    card.SetMask(0x0480);
    CTernBilSettings s = Prescription();
    EXPECT_EQ(card.UploadData(&s, u"Martin", u"Luc", u"", u""), 1);
    // Unscrambled, because this is compared with what Read returns, which is already plain.
    return Scrambled(Bytes(state->bytes.begin(), state->bytes.begin() + CTernBilSCard::kUploadSize));
}

// Reads the card, parses it, writes a prescription and reads that back; `onCard` gives the
// card's bytes as they lie on the card now.
void ReadParseWrite(const std::function<Bytes()>& onCard) {
    CTernBilSCard card;
    CTernBilData data;
    CEvent cancel;
    ASSERT_EQ(card.DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_MAPLEST);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"SN2490000123"));

    card.SetMask(0x0480);
    CTernBilSettings s = Prescription();
    // Success is 1 for an upload, but 0 for DownloadData and Read.
    ASSERT_EQ(card.UploadData(&s, u"Martin", u"Luc", u"", u""), 1);
    CByteArray back;
    // Passed in as the number of bytes wanted and checked afterwards as the number read.
    int count = CTernBilSCard::kUploadSize;
    ASSERT_EQ(card.Read(back, count, cancel), 0);
    ASSERT_EQ(count, CTernBilSCard::kUploadSize);
    const Bytes expected = ExpectedUpload();
    EXPECT_EQ(Bytes(back.begin(), back.end()), expected);
    // Fetched through a function because the bytes must be taken after the upload, not when the
    // test began.
    const Bytes now = onCard();
    // Guards the range below, which would otherwise run past the end of a short or empty image.
    ASSERT_GE(now.size(), expected.size());
    EXPECT_EQ(Bytes(now.begin(), now.begin() + CTernBilSCard::kUploadSize), Scrambled(expected));
}

class CardImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        // The process id keeps test processes running side by side out of each other's directory.
        m_dir = fs::temp_directory_path() / ("heron-petrel-card-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_path = (m_dir / "card.img").string();
        CSCard::UseCardImage(m_path);
    }
    void TearDown() override {
        // Puts the static choice back to the reader, so later tests do not go to an image file
        // that is about to be deleted.
        CSCard::UseReader();
        fs::remove_all(m_dir);
    }
    // Reads the file afresh at each call; a file that cannot be opened gives an empty result.
    Bytes Image() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(CardImageFile, ReadParseWrite) {
    {
        const Bytes card = DeviceCard();
        // The stream lives in its own block so that it is closed, and its bytes written out,
        // before the card is opened.
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    }
    ReadParseWrite([this] { return Image(); });
}

TEST_F(CardImageFile, NoCardIsTheReadersCode) {
    CTernBilSCard card;
    CTernBilData data;
    CEvent cancel;
    // SetUp only names the image file and does not create it, so there is no card to read; the
    // failed download must also leave the data empty.
    EXPECT_NE(card.DownloadData(data, cancel), 0);
    CByteArray raw;
    EXPECT_EQ(data.GetRawData(raw), 0);
}

class CardOnPcsc : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        if (const std::string why = scard_test::PcscDaemon::CannotRun(); !why.empty())
            GTEST_SKIP() << "PC/SC not tested: " << why;
        if (!m_daemon.Start()) GTEST_SKIP() << "PC/SC not tested: " << m_daemon.Failure();
        CSCard::UseReader();
    }
    // Runs after a skipped SetUp too, when no card has been made, hence the check. The card is
    // taken out before the daemon it is connected to stops.
    void TearDown() override {
        if (m_card) m_card->Remove();
        m_daemon.Stop();
    }

    // Declared before the card, so it is destroyed after it.
    scard_test::PcscDaemon m_daemon;
    std::unique_ptr<scard_test::VirtualCard> m_card;
};

TEST_F(CardOnPcsc, ReadParseWrite) {
    m_card = std::make_unique<scard_test::VirtualCard>(m_daemon.Port(), DeviceCard());
    m_card->Insert();
    // The daemon needs a moment to notice the inserted card, so connecting is retried every 100 ms
    // for up to 15 seconds, with a new probe each time. On a timeout, result keeps the last error
    // code.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int result = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        CSCard probe;
        if ((result = probe.ConnectToCard()) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(result, 0) << "the virtual card never showed in the reader: " << m_daemon.Log();
    ReadParseWrite([this] { return m_card->Image(); });
}

}  // namespace
