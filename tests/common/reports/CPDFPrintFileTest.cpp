/*
 * Runs print jobs against shell scripts named lp and lpstat, then checks what the scripts were
 * given, what error the job tells and that its file is gone. The fixture puts its temporary
 * directory first in PATH, so a script written there is found before a system command of the same
 * name. The scripts leave their notes as files in that directory, and the tests read them back, so
 * a script has to be written before Print is called.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/reports/CPDFPrintFile.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace {

// A stand-in print spooler at the head of PATH: it notes its arguments and the mode of the file
// it is given, and ends with the status the test asks for.
class CPDFPrintFileTest : public ::testing::Test {
protected:
    pdfprobe::TempDir dir;
    // An unset PATH gives a null pointer, from which no std::string may be built. The copy is
    // needed because setenv can invalidate what getenv returned.
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";

    // The old PATH stays behind the new entry because the script itself needs stat from it.
    void SetUp() override { setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1); }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    void Spooler(int status) {
        const std::string lp = dir.File("lp");
        std::ofstream script(lp);
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir.File("args") << "'\n"
               << "for a in \"$@\"; do last=\"$a\"; done\n"
               << "stat -c %a \"$last\" > '" << dir.File("mode") << "'\n"
               << "exit " << status << "\n";
        // Closing flushes the script and gives up the write handle; a file still open for writing
        // may refuse to run.
        script.close();
        ::chmod(lp.c_str(), 0755);
    }
    // A stand-in lpstat beside the spooler: it lists `printers` and ends with `status`.
    void PrinterList(const std::string& printers, int status = 0) {
        const std::string lpstat = dir.File("lpstat");
        std::ofstream script(lpstat);
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$@\" > '" << dir.File("lpstat-args") << "'\n"
               << "printf '" << printers << "'\n"
               << "exit " << status << "\n";
        script.close();
        ::chmod(lpstat.c_str(), 0755);
    }
    // A file that does not exist reads as an empty string, so a script that did not run shows up
    // as a failed comparison.
    std::string Read(const std::string& name) {
        std::ifstream in(dir.File(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CPDFPrintFileTest, ThePrivateFileGoesToTheSpoolerAndIsRemoved) {
    Spooler(0);
    CPDFPrintFile job(u"KRM");
    ASSERT_TRUE(job.IsValid());
    const std::string path = job.GetPath().ToUtf8();
    // Searching backwards from position 0 can match only at the start, so this asks for a name
    // beginning with KRM.
    EXPECT_NE(std::filesystem::path(path).filename().string().rfind("KRM", 0), std::string::npos);
    EXPECT_TRUE(job.Print(u"Ward 3 -x"));
    // The printer name arrives as one argument despite its blanks, and "--" keeps the path from
    // being read as an option.
    EXPECT_EQ(Read("args"), "-d\nWard 3 -x\n--\n" + path + "\n") << "an argument vector, no shell";
    EXPECT_EQ(Read("mode"), "600\n") << "readable by its owner only";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CPDFPrintFileTest, ARefusalOrAMissingSpoolerIsToldAndTheFileStillGoes) {
    Spooler(1);
    CPDFPrintFile refused(u"NTR");
    const std::string path = refused.GetPath().ToUtf8();
    EXPECT_FALSE(refused.Print());
    EXPECT_EQ(Read("args"), "--\n" + path + "\n");
    EXPECT_GE(refused.GetErrMsg().Find(u"exit status 1"), 0) << refused.GetErrMsg();
    EXPECT_FALSE(std::filesystem::exists(path));

    setenv("PATH", dir.File("nowhere").c_str(), 1);
    CPDFPrintFile unsent(u"QLTemp");
    const std::string other = unsent.GetPath().ToUtf8();
    EXPECT_FALSE(unsent.Print());
    EXPECT_GE(unsent.GetErrMsg().Find(u"cannot be started"), 0) << unsent.GetErrMsg();
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(CPDFPrintFileTest, ThePrintSystemIsAskedForItsPrintersBeforeTheFileIsHandedOver) {
    Spooler(0);
    // The doubled backslash leaves \n as two characters in the script, whose printf turns them
    // into a line break.
    const struct {
        const char* what;
        std::string printers;
        int status;
        const char* printer;
        bool printed;
        const char16_t* told;
    } cases[] = {
        {"no printer set up", "", 0, "", false, u"No printer is set up"},
        {"no answer", "", 1, "", false, u"may not be running"},
        {"one printer", "Ward_3\\n", 0, "", true, nullptr},
        {"the chosen one", "Office\\nWard_3\\n", 0, "Ward_3", true, nullptr},
        {"not the chosen one", "Office\\n", 0, "Ward_3", false, u"\"Ward_3\" is not set up"},
    };
    for (const auto& c : cases) {
        PrinterList(c.printers, c.status);
        // Notes left by an earlier case would make lp seem to have run in this one.
        std::filesystem::remove(dir.File("args"));
        CPDFPrintFile job(u"KRM");
        const std::string path = job.GetPath().ToUtf8();
        EXPECT_EQ(job.Print(CString::FromUtf8(c.printer)), c.printed) << c.what;
        EXPECT_EQ(Read("lpstat-args"), "-e\n") << c.what;
        EXPECT_EQ(std::filesystem::exists(dir.File("args")), c.printed) << c.what << ": lp only with a printer";
        EXPECT_EQ(job.IsNoPrinter(), !c.printed) << c.what;
        if (c.told) {
            EXPECT_GE(job.GetErrMsg().Find(c.told), 0) << job.GetErrMsg().ToUtf8();
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
}

TEST_F(CPDFPrintFileTest, AnUnprintedFileIsRemovedWithItsJob) {
    std::string path;
    {
        // Print is not called, so the end of this scope has to remove the file.
        CPDFPrintFile job(u"KRM");
        path = job.GetPath().ToUtf8();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
