#pragma once
// What the report-layer tests share: a folder of their own holding the main settings file and
// "GraphicNTR.ini", the texts the layer loads, and the error boxes it shows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/reports/CPDFOptions.h"
#include "platform/core/CException.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/Application.h"
#include "tests/platform/pdf/PdfProbe.h"

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The window layer installs its own error boxes when it starts: it starts first.
        platform::ui::EnsureApplication();
        m_texts.AddString(57344, u"Somnivale\u2122 Analyze");
        m_texts.AddString(2485, u"Version ");
        m_texts.AddString(2288,
                          u"Warning : This document contains medical information and shall be treated confidentially");
        m_texts.AddString(2772, u"Illegal character");
        platform::ResourceChain::Instance().Register(&m_texts);
        m_oldProfile = GetProfileFile();
        SetProfileFile(CString::FromUtf8(dir.File("cfmain.ini")));
        Boxes().clear();
        m_oldReporter = SetExceptionReporter([](const CString& text, UINT type) {
            Boxes().push_back({text, type});
            return 1;
        });
        UseOptions();
    }

    void TearDown() override {
        SetExceptionReporter(m_oldReporter);
        SetProfileFile(m_oldProfile);
        platform::ResourceChain::Instance().Unregister(&m_texts);
    }

    // The options file of the test, with `lines` of its [PDF] section, read into the library's
    // own options object as NewDocument takes them.
    void UseOptions(const std::vector<std::string>& lines = {}) {
        std::ofstream file(optionsFile);
        file << "[PDF]\r\n";
        for (const std::string& line : lines) file << line << "\r\n";
        file.close();
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(optionsFile));
    }

    void WriteProfile(const std::string& text) { std::ofstream(dir.File("cfmain.ini")) << text; }

    struct Box {
        CString text;
        UINT type;
    };
    static std::vector<Box>& Boxes() {
        static std::vector<Box> boxes;
        return boxes;
    }

    pdfprobe::TempDir dir;
    std::string optionsFile = dir.File("GraphicNTR.ini");

private:
    platform::ResourceTable m_texts{"report texts"};
    CString m_oldProfile;
    ExceptionReporter m_oldReporter = nullptr;
};
