// The bilevel device screen's text export (10179) against the simulated device: the device's
// patient reference proposed as the file name with the characters a file name cannot hold
// dropped, the file the data's own table after its UTF-16 mark, and a cancelled dialog writing
// nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilDevice;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;

// Runs the export command on one open screen, once for each patient reference, and compares the
// resulting file byte for byte with the text the same data object exports. The expected bytes come
// from the program's own ASCIIExport, so the test checks the proposed name, the encoding and the
// closing message, not the table's contents. The fixture gives each process its own profile and
// scratch folder, and each case must leave that folder empty for the final cancel check.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BilevelExport : public ::testing::Test {
protected:
    BilevelExport() {
        heron::RegisterStringTable();
        // Members are initialised before this body runs, so the paths declared below are already
        // set here.
        SetProfileFile(CString::FromUtf8(profile.string()));
        fs::create_directories(dir);
    }
    ~BilevelExport() override {
        SetProfileFile(CString());
        fs::remove(profile);
        fs::remove_all(dir);
    }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-export-" + std::to_string(::getpid()) + ".ini");
    fs::path dir = fs::temp_directory_path() / ("heron-petrel-export-" + std::to_string(::getpid()));
};

TEST_F(BilevelExport, TheDevicesDataIsWrittenAsItsTableUnderTheProposedName) {
    const struct {
        const char* what;
        const char16_t* reference;
        const char16_t* proposed;
    } cases[] = {
        {"the device's reference", u"REF00001", u"REF00001.txt"},
        {"a slash and a colon dropped", u"PA/T:48", u"PAT48.txt"},
        {"no reference", u"", u"*.txt"},
    };
    Screen s('+');
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetPatientReference(), u"REF00001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ClearBoxes();
        s.view->GetData().CurrentSettings().SetPatientReference(c.reference);
        const fs::path file = dir / "export.txt";
        // Queued before the command, because SendMessage returns only once the handler has
        // finished. The answer is always export.txt, so the proposed name is checked from the
        // recorded question, not from the file on disk.
        driver.QueueFileAnswer(CString::FromUtf8(file.string()));
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_EXPORT_SESSIONS, 0);
        ASSERT_FALSE(driver.FileQuestions().empty());
        const auto& question = driver.FileQuestions().back();
        EXPECT_FALSE(question.open);
        EXPECT_EQ(question.fileName, CString(c.proposed));
        EXPECT_EQ(question.defaultExt, CString(u"txt"));
        EXPECT_EQ(question.filter, CString(u"Text file (*.txt)|*.txt||"));

        CString text;
        s.view->GetData().ASCIIExport(text);
        EXPECT_FALSE(text.IsEmpty());
        // UTF-16 little-endian: the mark FF FE, then each unit's low byte first, so 'T' (0x0054)
        // becomes 54 00.
        std::vector<unsigned char> expected = {0xFF, 0xFE};
        for (const char16_t ch : text.view()) {
            expected.push_back(static_cast<unsigned char>(ch & 0xFF));
            expected.push_back(static_cast<unsigned char>(ch >> 8));
        }
        EXPECT_EQ(ReadBytes(file), expected);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Operation Done!"));
        // Without this a later case could read an earlier case's file, and the empty-folder check
        // at the end would fail.
        fs::remove(file);
    }

    // Cancelled: no file, nothing said.
    driver.ClearBoxes();
    // An empty optional plays the cancelled dialog.
    driver.QueueFileAnswer(std::nullopt);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_EXPORT_SESSIONS, 0);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(s.frame->taskDevice, 0);
}

}  // namespace
