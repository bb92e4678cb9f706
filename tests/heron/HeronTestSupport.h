#pragma once
// What the program's tests share: a data folder of the test's own (HERON_DATA_DIR) with the
// application object's paths in it, and the test modules' data classes registered with the data
// factory for 2460/2470 (device type set) and 2410/2420 (not set).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/DataFactory.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/CWnd.h"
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

// The sizes the screen tests draw the main window at: the size each test has always used (wide),
// the program's default size, and the smallest its frame allows on this screen.
enum class WindowSize { Wide, Default, Smallest };

inline void PrintTo(WindowSize size, std::ostream* out) {
    *out << (size == WindowSize::Wide ? "wide" : size == WindowSize::Default ? "default" : "smallest");
}

inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return info.param == WindowSize::Wide ? "Wide" : info.param == WindowSize::Default ? "Default" : "Smallest";
}

// The application object with its paths in a private data folder, and the test driver.
class HeronFixture : public ::testing::Test {
protected:
    // The main window at the test's size: `wide` (when not empty) for the wide size, 1024 x 700
    // for the default one, the frame's own smallest size for the smallest.
    void SizeMainWindow(CWnd& frame, CSize wide = CSize()) {
        CSize size = wide;
        if (windowSize == WindowSize::Default) {
            size = CSize(1024, 700);
        } else if (windowSize == WindowSize::Smallest) {
            MINMAXINFO limits{};
            frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            size = CSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
        }
        if (size.cx > 0 && size.cy > 0) frame.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        driver.Pump();
    }
    // A picture's name for the test's size: the wide one keeps the name it always had.
    std::string Shot(std::string name) const {
        if (windowSize == WindowSize::Wide) return name;
        const std::string suffix = windowSize == WindowSize::Default ? "-default" : "-smallest";
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos) return name + suffix;
        return name.insert(dot, suffix);
    }

    WindowSize windowSize = WindowSize::Wide;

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

// A screen test's fixture run at each window size (HERON_AT_WINDOW_SIZES instantiates it).
template <class Fixture>
class AtWindowSizes : public Fixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    AtWindowSizes() { this->windowSize = this->GetParam(); }
};

}  // namespace heron_test

#define HERON_AT_WINDOW_SIZES(fixture)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Sizes, fixture,                                                                  \
                             ::testing::Values(heron_test::WindowSize::Wide, heron_test::WindowSize::Default, \
                                               heron_test::WindowSize::Smallest),                             \
                             heron_test::WindowSizeName)
