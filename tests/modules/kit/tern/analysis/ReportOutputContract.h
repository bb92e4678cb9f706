#pragma once
// What the report output of every Tern analysis view does, written once and run by each module's
// own report-output test (two modules' objects cannot share a test program): a patient with notes
// given the module's data, the report-choice dialog answered by script, and the printed copy: a
// private temporary file handed to a stand-in spooler without a file question, and removed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/resources/CommonResourceIds.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace tern_analysis_test {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class View>
class ReportOutputOf : public analysis_test::ViewTestOf<View> {
protected:
    ReportOutputOf() : analysis_test::ViewTestOf<View>(1100, 800, false) {}

    // The data to the view, for Lucia Marchetti with a note.
    template <class Data>
    void GiveToPatient(std::unique_ptr<Data> data) {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows";
        this->frame->document = std::move(data);
        this->View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(this->frame->document.get()),
                                 reinterpret_cast<LPARAM>(&patient));
        this->driver.Pump();
    }
    // The templates' button with the dialog answered by pressing `button`, then closed with OK.
    void Choose(UINT button) {
        this->driver.OnNextDialog([this, button](CDialog& dialog) {
            this->driver.ClickDlgItem(&dialog, static_cast<int>(button));
            dialog.EndDialog(IDOK);
        });
        this->View().SendMessage(WM_COMMAND, View::kCmdReportTemplates, 0);
        this->driver.Pump();
    }
    std::string Path(const char* name) const { return (this->m_dir / name).string(); }

    // The print of the data given: the spooler gets a private temporary "KRM" file as its last
    // argument after "--", the user no file question; the file is gone afterwards, and the copy
    // the spooler took, not protected, has at least `pages` pages.
    void PrintsThroughAPrivateTemporaryFile(int pages) {
        namespace fs = std::filesystem;
        const fs::path bin = this->m_dir / "bin";
        fs::create_directories(bin);
        {
            std::ofstream lp(bin / "lp");
            lp << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (this->m_dir / "lp-args").string() << "'; done\n"
               << "for last; do :; done\nls -l \"$last\" > '" << (this->m_dir / "lp-mode").string() << "'\n"
               << "cp \"$last\" '" << (this->m_dir / "printed.pdf").string() << "'\n";
        }
        fs::permissions(bin / "lp", fs::perms::owner_all);
        const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
        Choose(common::res::IDC_ER_PRINT);
        setenv("PATH", pathBefore.c_str(), 1);
        EXPECT_TRUE(this->driver.FileQuestions().empty());
        const std::string args = Slurp(this->m_dir / "lp-args");
        ASSERT_FALSE(args.empty());
        const std::string temp = args.substr(args.rfind("--\n") + 3, args.size() - args.rfind("--\n") - 4);
        EXPECT_NE(temp.find("KRM"), std::string::npos) << temp;
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_EQ(Slurp(this->m_dir / "lp-mode").substr(0, 10), "-rw-------");
        EXPECT_GE(pdfprobe::PageCount((this->m_dir / "printed.pdf").string()), pages);
    }

    CQLDataPatient patient;
};

}  // namespace tern_analysis_test
