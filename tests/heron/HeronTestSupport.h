#pragma once
// What the program's tests share: a data folder of the test's own (HERON_DATA_DIR) with the
// application object's paths in it, and the test modules' data classes registered with the data
// factory for 2460/2470 (device type set) and 2410/2420 (not set).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/DataFactory.h"
#include "heron/resources/ProgramResources.h"
#include "tests/heron/TestDeviceData.h"
#include "tests/support/TestDriver.h"

namespace heron_test {

inline void RegisterTestClasses() {
    static const bool once = [] {
        heron::RegisterDataClass(heron::MakeDataClass<TestData>(2460, 2470, true));
        heron::RegisterDataClass(heron::MakeDataClass<OtherData>(2410, 2420, false));
        return true;
    }();
    (void)once;
}

// A private data folder named by HERON_DATA_DIR while it lives.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "heron-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        m_path = pattern;
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
    }
    ~DataFolder() {
        ::unsetenv("HERON_DATA_DIR");
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The application object with its paths in a private data folder, and the test driver.
class HeronFixture : public ::testing::Test {
protected:
    HeronFixture() {
        heron::RegisterStringTable();
        RegisterTestClasses();
        app.InitFolders();
    }
    std::string Root() const { return data.Path() + "/Patient/"; }
    CString RootText() const { return CString::FromUtf8(Root()); }

    DataFolder data;
    CHeronMainApp app;
    // Answers every box and dialog; nothing waits for a user.
    platform::ui::TestDriver driver;
};

}  // namespace heron_test
