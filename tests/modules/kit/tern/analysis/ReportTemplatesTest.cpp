// The report templates in the main settings file's contents, without the file: a save over a file
// that holds a section twice (edited by hand) lists exactly the templates saved.

#include <gtest/gtest.h>

#include <string>

#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"

namespace {

TEST(ReportTemplates, ASaveOverASectionHeldTwiceListsOnlyWhatWasSaved) {
    const modkit::tern::ReportTemplates store(u"Auto_", {{PRINT_INFO, u"Info", 1}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
                                              2639);
    platform::ProfileDocument file(
        std::string("[Auto_ListModel]\r\ncurrentModele=Weekly\r\nparam0=Weekly\r\n"
                    "[UI]\r\nLang=1033\r\n"
                    "[Auto_ListModel]\r\ncurrentModele=Old\r\nparam0=Old\r\nparam1=Stale\r\n"
                    "[Auto_Old]\r\nInfo=1\r\n[Auto_Old]\r\nInfo=0\r\n"));
    ReportModelMap saved;
    saved[u"Monthly"] = {{PRINT_SYNTHESIS, 1, u"M1"}, {PRINT_INFO, 0, CString()}};
    store.WriteTo(file, saved, u"Monthly");

    ReportModelMap read;
    store.ReadModels(file, read);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read.count(u"Monthly"), 1u);
    EXPECT_EQ(read[u"Monthly"][0].type, PRINT_SYNTHESIS);
    EXPECT_EQ(read[u"Monthly"][0].period, CString(u"M1"));
    CString current;
    EXPECT_TRUE(file.Find(store.ListSection(), u"currentModele", current));
    EXPECT_EQ(current, CString(u"Monthly"));
    // The other settings stay; no copy of a list or of a template gone is left.
    EXPECT_NE(file.Bytes().find("[UI]\r\nLang=1033\r\n"), std::string::npos);
    EXPECT_EQ(file.Bytes().find("Stale"), std::string::npos);
    EXPECT_EQ(file.Bytes().find("[Auto_Old]"), std::string::npos);
}

}  // namespace
