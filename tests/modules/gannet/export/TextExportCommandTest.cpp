// The text-export command driven as a user would: the save-file dialog answered, the file
// written and confirmed, a cancelled dialog, a file that cannot be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/export/TextExportCommand.h"
#include "tests/modules/gannet/data/SessionFixtures.h"
#include "tests/support/TestDriver.h"

namespace {

using gannet::CTernAutoData;
using gannet::CTernAutoSession;

// Calls the text export with the save dialog answered in advance, then checks the question asked,
// the bytes on disk and the message box. Every test gets its own temporary folder and a data
// object holding one session, so the file can be compared with what ASCIIExport gives for the same
// data. The dialog's answer must be queued before SaveTextExport is called, since the call asks
// for it while it runs.
class TextExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/heron-export-command-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const gannet_test::Bytes& bytes = gannet_test::kSessionV0;
        CTernAutoSession session(1, bytes.data(), static_cast<int>(bytes.size()), 0, 0);
        m_data.AddSession(&session, true);
    }
    // The file goes first because rmdir removes only an empty folder. Where a test wrote no file,
    // unlink just fails and the folder is still removed.
    void TearDown() override {
        ::unlink(Path().c_str());
        ::rmdir(m_folder.c_str());
    }
    std::string Path() const { return m_folder + "/AB123.txt"; }

    std::string m_folder;
    CTernAutoData m_data;
    platform::ui::TestDriver m_driver;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(TextExportCommandTest, ChosenFileGetsTheTableAfterItsMarkAndIsConfirmed) {
    m_driver.QueueFileAnswer(CString::FromUtf8(Path()));
    EXPECT_TRUE(modkit::SaveTextExport(m_data, u"AB/12:3"));

    ASSERT_EQ(m_driver.FileQuestions().size(), 1u);
    const auto& question = m_driver.FileQuestions()[0];
    EXPECT_FALSE(question.open);
    EXPECT_EQ(question.defaultExt, CString(u"txt"));
    // The slash and the colon of "AB/12:3" are dropped from the proposed name, as neither suits a
    // file name.
    EXPECT_EQ(question.fileName, CString(u"AB123.txt"));
    EXPECT_EQ(question.filter, CString(u"Text file (*.txt)|*.txt||"));

    CString text;
    m_data.ASCIIExport(text);
    // The file is UTF-16 with the low byte first: the mark FF FE, then two bytes a unit, so 'A'
    // (0x0041) is written as 41 00.
    std::vector<unsigned char> expected = {0xFF, 0xFE};
    for (const char16_t c : text.view()) {
        expected.push_back(static_cast<unsigned char>(c & 0xFF));
        expected.push_back(static_cast<unsigned char>(c >> 8));
    }
    EXPECT_EQ(ReadBytes(Path()), expected);
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_EQ(m_driver.Boxes()[0].text, CString(u"Operation Done!"));
}

TEST_F(TextExportCommandTest, CancelledDialogWritesNothing) {
    m_driver.QueueFileAnswer(std::nullopt);
    EXPECT_FALSE(modkit::SaveTextExport(m_data, u""));
    ASSERT_EQ(m_driver.FileQuestions().size(), 1u);
    // With an empty name the proposal is the bare pattern "*.txt".
    EXPECT_EQ(m_driver.FileQuestions()[0].fileName, CString(u"*.txt"));
    EXPECT_TRUE(m_driver.Boxes().empty());
    EXPECT_FALSE(std::ifstream(Path()).good());
}

TEST_F(TextExportCommandTest, FileThatCannotBeCreatedIsReportedWithoutSuccess) {
    // The subfolder does not exist, so the file cannot be created there although the dialog was
    // answered.
    const std::string path = m_folder + "/missing/AB123.txt";
    m_driver.QueueFileAnswer(CString::FromUtf8(path));
    EXPECT_FALSE(modkit::SaveTextExport(m_data, u"AB123"));
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_NE(m_driver.Boxes()[0].text, CString(u"Operation Done!"));
    EXPECT_FALSE(m_driver.Boxes()[0].text.IsEmpty());
    EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
