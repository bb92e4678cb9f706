#pragma once
// What the real-time and sampling page tests of every module share: a scratch data folder (where
// "DATA" and "ACQ_AUTO.INI" go), the module's data object, the stand-in device view, the
// record-name dialog answered as a user would, and the files of a recording read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/TestDriver.h"

namespace pages_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class DataObject>
class PageFixtureOf : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        char pattern[] = "/tmp/heron-pages-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        ::setenv("HERON_DATA_DIR", m_root.c_str(), 1);
        m_data.CurrentSettings().SetPatientReference(u"PAT-01");
        ASSERT_TRUE(m_host.Make());
    }
    void TearDown() override {
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_root);
    }
    fs::path Data() const { return m_root / "DATA"; }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        if (fs::exists(Data()))
            for (const auto& e : fs::directory_iterator(Data())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The next record-name dialog: its proposal checked, `name` typed over it, OK (or Cancel).
    void AnswerName(const CString& name, bool ok = true, CString* proposal = nullptr) {
        m_driver.OnNextDialog([this, name, ok, proposal](CDialog& d) {
            auto& prompt = static_cast<CDlgEdit&>(d);
            if (proposal) *proposal = prompt.m_edit.GetWindowTextString();
            prompt.m_edit.SetWindowText(name);
            m_driver.ClickDlgItem(&d, ok ? IDOK : IDCANCEL);
        });
    }
    CString Value(const std::string& file, const char16_t* section, const char16_t* key) const {
        char16_t buffer[128] = {};
        GetPrivateProfileString(section, key, u"?", buffer, 128, CString::FromUtf8((Data() / file).string()));
        return CString(buffer);
    }

    platform::ui::TestDriver m_driver;
    fs::path m_root;
    DataObject m_data;
    PageHost m_host;
};

}  // namespace pages_test
