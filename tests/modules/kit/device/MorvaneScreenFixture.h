#pragma once
// A Morvane-platform device screen (Osprey, Bilevel) on the kit's screen fixture: the link
// settings these screens are tested with, the hand-over after the frame's first update, a
// scratch data folder for their recordings, and what every such screen does alike on its
// simulated device. Each module's fixture names its screen, data and
// simulated device (screenkit::ScreenOf's configuration).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "modules/kit/device/CDeviceView.h"
#include "modules/kit/device/DeviceWorker.h"
#include "tests/modules/kit/device/ScreenFixture.h"

namespace screenkit::morvane {

// The screen handed the link after the frame's first update. With `deviceFound` false the link
// worker is handed over as if it had not found the device.
template <class M>
class Screen : public ScreenOf<M> {
public:
    Screen(std::uint8_t model, const std::function<void(typename M::Device&)>& prepare, bool deviceFound)
        : ScreenOf<M>({.model = model, .deviceFound = deviceFound, .handOver = HandOver::kAfterUpdate}, prepare) {}
};

// A scratch folder beside the "program" for the recordings' "DATA" and "ACQ_AUTO.INI".
class DataFolder {
public:
    explicit DataFolder(const std::string& stem) {
        std::string pattern = "/tmp/" + stem + "XXXXXX";
        if (::mkdtemp(pattern.data())) root = pattern;
        ::setenv("HERON_DATA_DIR", root.c_str(), 1);
    }
    ~DataFolder() {
        ::unsetenv("HERON_DATA_DIR");
        if (!root.empty()) fs::remove_all(root);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    fs::path Data() const { return root / "DATA"; }
    fs::path root;
};

// The serial link on COM1 at 38400, and the program's settings in a scratch file.
class ScreenTest : public screenkit::ScreenTest {
protected:
    explicit ScreenTest(const std::string& profileStem)
        : screenkit::ScreenTest("Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n", profileStem) {}

    // What every Morvane screen does alike on its simulated device, run from each module's own
    // test with its screen (`S`, a screenkit::ScreenOf).

    // The worker polls the configuration and the hour meter once the device is identified.
    template <class S>
    void ExpectPolling(S& s) {
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 2; }));
        EXPECT_EQ(s.view->Worker().GetMode(), modkit::CDeviceView::kModePolling);
    }

    // A link failure parks the worker and is told once; the keep-alive timer then polls the
    // device itself (echo and configuration), also once a command has set another mode since;
    // the worker still stops.
    template <class S>
    void ExpectParkAfterFailure(S& s, int otherMode) {
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
        devsim::Fault f;
        f.kind = devsim::Fault::Kind::ErrorAnswer;
        f.text = "03";
        s.sim->Inject(f);
        ASSERT_TRUE(Until([&] { return s.view->Worker().IsParkedAfterFailure() && !driver.Boxes().empty(); }));
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(s.view->Worker().GetMode(), modkit::DeviceWorker::kModeFailed);
        s.sim->ClearReceived();
        ASSERT_TRUE(Until([&] { return s.Count("@Z") >= 2 && s.Count("@!") >= 2; }, 20000));
        s.view->Worker().SetMode(otherMode);
        s.sim->ClearReceived();
        ASSERT_TRUE(Until([&] { return s.Count("@Z") >= 2; }, 20000));
        EXPECT_EQ(driver.Boxes().size(), 1u) << "told once";
        EXPECT_EQ(s.frame->taskDevice, 0);
        EXPECT_TRUE(s.view->StopWorkerThread());
        EXPECT_FALSE(s.view->Worker().Exists());
    }

    // An unplugged device disconnects the screen, which tells the main window.
    template <class S>
    void ExpectUnplugDisconnects(S& s) {
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
        s.sim->Unplug();
        ASSERT_TRUE(Until([&] { return s.frame->taskDevice >= 1; }, 20000));
        EXPECT_TRUE(s.view->IsDisconnected());
        EXPECT_FALSE(s.view->Worker().Exists());
    }

    // The link given back (UM_SET_PROTOCOL_THREAD 0): the worker and the timer stopped, the link
    // forgotten, nothing sent any more.
    template <class S>
    void ExpectGiveBack(S& s) {
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
        EXPECT_NE(s.view->GetKeepAliveTimer(), 0u);
        EXPECT_EQ(s.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
        EXPECT_FALSE(s.view->Worker().Exists());
        EXPECT_EQ(s.view->GetKeepAliveTimer(), 0u);
        EXPECT_EQ(s.view->GetProtocolThread(), nullptr);
        s.sim->ClearReceived();
        driver.Pump();
        Sleep(0);
        EXPECT_TRUE(s.Sent().empty());
    }

    // Mode 0: an echo about once a second and nothing else.
    template <class S>
    void ExpectKeepAliveEchoOnly(S& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(0);
        s.sim->ClearReceived();
        ASSERT_TRUE(s.view->ResumeWorkerThread());
        ASSERT_TRUE(Until([&] { return s.Count("@Z") >= 2; }, 20000));
        const Texts sent = s.Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string("@Z")), static_cast<long>(sent.size()))
            << ::testing::PrintToString(sent);
    }
};

}  // namespace screenkit::morvane
