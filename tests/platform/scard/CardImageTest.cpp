// The card class over a card-image file: what it reads, writes and formats, and how it fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/scard/CSCard.h"
#include "platform/scard/CardMedium.h"

namespace {

namespace fs = std::filesystem;

// The cast keeps the low eight bits. As 7 is odd, 256 successive bytes all differ, so data shifted
// by less than 256 bytes shows in a comparison.
std::vector<BYTE> Pattern(std::size_t n) {
    std::vector<BYTE> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(i * 7 + 3);
    return v;
}

// Gives each test a folder of its own and points CSCard at card.img in it. SetUp does not create
// that file: a test that never calls PutImage runs without a card.
class CardImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("heron-card-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        m_path = (m_dir / "card.img").string();
        CSCard::UseCardImage(m_path);
    }
    void TearDown() override {
        // The source is a setting of the class and outlives the test, so it is put back before the
        // folder it points into goes.
        CSCard::UseReader();
        fs::remove_all(m_dir);
    }
    // Replaces the whole file. An empty vector leaves a file of zero bytes, which the tests treat
    // differently from a missing one.
    void PutImage(const std::vector<BYTE>& bytes) {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads the file directly and not through CSCard, so that a write is checked without relying
    // on the class under test.
    std::vector<BYTE> Image() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<BYTE> Bytes(const CByteArray& a) { return {a.begin(), a.end()}; }
    static CByteArray Array(const std::vector<BYTE>& v) {
        CByteArray a;
        for (BYTE b : v) a.Add(b);
        return a;
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(CardImageTest, ReadsTheBytesAskedForOrTheWholeCard) {
    const std::vector<BYTE> card = Pattern(1000);
    PutImage(card);
    struct Case {
        int wanted;
        int expected;
    } cases[] = {{256, 256}, {0, 1000}, {1000, 1000}, {5000, 1000}, {1, 1}, {-3, 1000}};
    // count goes in as the number wanted and comes back as the number read. Zero or a negative
    // number asks for the whole card, and 5000 is cut to the 1000 bytes there are.
    for (const Case& c : cases) {
        CSCard reader;
        CEvent cancel;
        CByteArray buffer;
        int count = c.wanted;
        ASSERT_EQ(reader.Read(buffer, count, cancel), 0) << "wanted " << c.wanted;
        EXPECT_EQ(count, c.expected) << "wanted " << c.wanted;
        EXPECT_EQ(Bytes(buffer), std::vector<BYTE>(card.begin(), card.begin() + c.expected)) << "wanted " << c.wanted;
    }
}

TEST_F(CardImageTest, WritesFromTheStartAndLeavesTheRestAndTheCallersBuffer) {
    std::vector<BYTE> card = Pattern(600);
    PutImage(card);
    CSCard writer;
    // The fifth byte lies beyond the count of 4: it has to stay in the buffer and must not reach
    // the card, where byte 4 remains 4 * 7 + 3 = 31.
    CByteArray data = Array({0xDE, 0xAD, 0xBE, 0xEF, 0x55});
    ASSERT_EQ(writer.Write(data, 4), 0);
    EXPECT_EQ(Bytes(data), (std::vector<BYTE>{0xDE, 0xAD, 0xBE, 0xEF, 0x55}));
    std::copy_n(data.GetData(), 4, card.begin());
    EXPECT_EQ(Image(), card);
}

TEST_F(CardImageTest, WriteThatDoesNotFitChangesNothing) {
    const std::vector<BYTE> card = Pattern(16);
    PutImage(card);
    CSCard writer;
    CByteArray data = Array(Pattern(17));
    // 17 bytes are one more than the card holds. The write is refused as a whole; the 16 that
    // would fit are not written either.
    EXPECT_EQ(writer.Write(data, 17), scard::kBadParameter);
    EXPECT_EQ(writer.Write(data, 18), scard::kBadParameter) << "count beyond the caller's buffer";
    EXPECT_EQ(writer.Write(data, -1), scard::kBadParameter);
    EXPECT_EQ(Image(), card);
}

TEST_F(CardImageTest, AWriteReplacesTheImageWholeAndKeepsItsMode) {
    const std::vector<BYTE> card = Pattern(300);
    PutImage(card);
    // Set explicitly so that the check of the mode below does not depend on the umask the test
    // runs under.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    // A reader that holds the old image keeps seeing it whole: the write never tears it.
    std::ifstream before(m_path, std::ios::binary);
    CSCard writer;
    CByteArray data = Array({9, 8, 7});
    ASSERT_EQ(writer.Write(data, 3), 0);
    // The stream was opened before the write but is read only now. It yields the old bytes because
    // the write puts a new file under the name and leaves the one already open alone.
    const std::vector<BYTE> old{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
    EXPECT_EQ(old, card);
    std::vector<BYTE> expected = card;
    std::copy_n(data.GetData(), 3, expected.begin());
    EXPECT_EQ(Image(), expected);
    EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Nothing the write may have used on its way is left beside the image.
    for (const auto& entry : fs::directory_iterator(m_dir)) EXPECT_EQ(entry.path().filename(), "card.img");
}

TEST_F(CardImageTest, AFileLargerThanAnyCardIsNoCard) {
    const std::vector<BYTE> big = Pattern(scard::kMaxCardBytes + 1);
    PutImage(big);
    CSCard reader;
    EXPECT_EQ(reader.InitContext(), 0);
    // InitContext succeeds with or without a usable card; the size is first refused on connecting,
    // and then by Read and Write too.
    EXPECT_EQ(reader.ConnectToCard(), scard::kCardUnsupported);
    CEvent cancel;
    CByteArray buffer;
    int count = 0;
    EXPECT_EQ(reader.Read(buffer, count, cancel), scard::kCardUnsupported);
    EXPECT_EQ(buffer.GetSize(), 0);
    CByteArray data = Array({1});
    EXPECT_EQ(reader.Write(data, 1), scard::kCardUnsupported);
    EXPECT_EQ(Image(), big);
}

TEST_F(CardImageTest, NoCardIsAFailureOfItsOwn) {
    CSCard reader;
    EXPECT_EQ(reader.InitContext(), 0);
    EXPECT_EQ(reader.ConnectToCard(), scard::kNoCard);
    CEvent cancel;
    CByteArray buffer;
    // A byte put in beforehand shows that a failed read empties the buffer instead of leaving it
    // as it was.
    buffer.Add(1);
    int count = 256;
    const int result = reader.Read(buffer, count, cancel);
    EXPECT_EQ(result, scard::kNoCard);
    EXPECT_NE(result, static_cast<int>(0x80100002)) << "kept for a bad card header";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer.GetSize(), 0);
    CByteArray data = Array({1, 2});
    EXPECT_EQ(reader.Write(data, 2), scard::kNoCard);
    EXPECT_EQ(reader.FormatCard(), scard::kNoCard);
}

TEST_F(CardImageTest, StopPressedBeforeTheReadAbandonsIt) {
    PutImage(Pattern(300));
    CSCard reader;
    CEvent cancel;
    // The event is set before Read begins, so Read has to notice a state that already exists, not
    // just a Set that arrives while it runs.
    cancel.SetEvent();
    CByteArray buffer;
    int count = 0;
    EXPECT_EQ(reader.Read(buffer, count, cancel), scard::kCancelled);
    EXPECT_EQ(count, 0);
    // The hook is gone: a later Set reaches nothing of the finished read, and a new read works.
    cancel.SetEvent();
    // A read that found the event still set would be abandoned like the first one.
    cancel.ResetEvent();
    count = 0;
    EXPECT_EQ(reader.Read(buffer, count, cancel), 0);
    EXPECT_EQ(count, 300);
}

TEST_F(CardImageTest, ObjectsKeepTheSourceTheyWereMadeWith) {
    PutImage(Pattern(64));
    CSCard first;
    CSCard copy(first);
    CSCard assigned;
    // From here on new objects get a path where no file exists. The three made earlier still read
    // their 64 bytes, and only `later` finds no card.
    CSCard::UseCardImage((m_dir / "other.img").string());
    CSCard later;
    assigned = first;
    CEvent cancel;
    for (CSCard* card : {&first, &copy, &assigned}) {
        CByteArray buffer;
        int count = 0;
        EXPECT_EQ(card->Read(buffer, count, cancel), 0);
        EXPECT_EQ(count, 64);
    }
    CByteArray buffer;
    int count = 0;
    EXPECT_EQ(later.Read(buffer, count, cancel), scard::kNoCard);
}

// Changes what FormatCard writes by overriding the step that fills the image. The base class goes
// first, since it blanks the image and would wipe marks set before it. The image must not be
// empty, as its first and last bytes are indexed.
class MarkingCard : public CSCard {
protected:
    void FormatImage(CByteArray& image) override {
        CSCard::FormatImage(image);
        image[0] = 0x10;
        image[image.GetSize() - 1] = 0x99;
    }
};

TEST_F(CardImageTest, FormatBlanksTheWholeCardWithTheImageOfTheClass) {
    PutImage(Pattern(2048));
    CSCard plain;
    ASSERT_EQ(plain.FormatCard(), 0);
    EXPECT_EQ(Image(), std::vector<BYTE>(2048, 0));

    MarkingCard marking;
    // The card is all zeros by now, so the two marks can only come from the override.
    ASSERT_EQ(marking.FormatCard(), 0);
    std::vector<BYTE> expected(2048, 0);
    expected.front() = 0x10;
    expected.back() = 0x99;
    EXPECT_EQ(Image(), expected);
}

TEST_F(CardImageTest, EmptyCardCannotBeFormatted) {
    // The file exists but has no bytes, hence "unsupported" and not the "no card" of a missing
    // file.
    PutImage({});
    CSCard card;
    EXPECT_EQ(card.FormatCard(), scard::kCardUnsupported);
}

}  // namespace
