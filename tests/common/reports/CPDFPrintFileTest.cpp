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
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";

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
        script.close();
        ::chmod(lp.c_str(), 0755);
    }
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
    EXPECT_NE(std::filesystem::path(path).filename().string().rfind("KRM", 0), std::string::npos);
    EXPECT_TRUE(job.Print(u"Ward 3 -x"));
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

TEST_F(CPDFPrintFileTest, AnUnprintedFileIsRemovedWithItsJob) {
    std::string path;
    {
        CPDFPrintFile job(u"KRM");
        path = job.GetPath().ToUtf8();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
