#pragma once
// What every road test of a device module shares: the program's own code in a data folder of its
// own, a simulated device on a pseudo-terminal at 115,200 baud paced at the line's speed, every
// dialog the road shows answered and recorded as its user answers it, the device button and the
// identification seen on the line, and the checks of what the road leaves on disk where the
// formats fix it (scrambled files, the identifier registry, the patient's record, owner-only
// modes). A module's road adds its device, its download and its data file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/dialogs/MsgDlg.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/reports/DlgEditionWaveForm.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/serial/SerialPortNames.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/Layout.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace road_test {

// Auto-mode bits of an auto-CPAP settings record (host order) in the device's order: the host's
// 0x04 is the device's 0x10 and back, 0x08, 0x20 and 0x80 stay.
inline int DeviceModeBits(int host) {
    return (host & 0xA8) | (host & 0x04) << 2 | (host & 0x10) >> 2;
}

// An auto-CPAP settings record's first eleven fields in the order of the device's settings
// stack, the mode bits in the device's order.
template <class Settings>
std::vector<int> AutoCpapStackFields(const Settings& s) {
    return {s.GetConsPressure(),
            static_cast<int>(s.GetPatientPressure()),
            static_cast<int>(s.GetComfortPressure()),
            static_cast<int>(s.GetRampTime()),
            static_cast<int>(s.GetMaxRampTime()),
            s.GetEnableDisableFlag(),
            s.GetMaxPressure(),
            s.GetMinPressure(),
            DeviceModeBits(s.GetModeOsprey()),
            DeviceModeBits(s.GetOspreyMemory()),
            s.GetPresMaxCmdPause()};
}

// The settings the reports list, against what the device holds: the data's history (oldest
// first, or `newestFirst` as a Morvane download adds the stack), record for record and field by
// field against `held` (the device's settings-stack records, oldest first), the newest of them
// and the settings in force against `shown` (what "@!" holds). `fields` gives a record's fields
// in the stack's order.
template <class Settings, class Data, class Fields>
void ExpectSettingsAre(Data& data, const std::vector<std::vector<int>>& held, const std::vector<int>& shown,
                       Fields fields, bool newestFirst = false) {
    ASSERT_EQ(data.GetSettingsCount(), static_cast<int>(held.size()));
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto* settings = dynamic_cast<const Settings*>(data.GetSettings(static_cast<int>(i)));
        ASSERT_NE(settings, nullptr) << i;
        EXPECT_EQ(fields(*settings), held[newestFirst ? held.size() - 1 - i : i]) << "settings " << i;
    }
    EXPECT_EQ(held.back(), shown);
    EXPECT_EQ(fields(data.CurrentSettings()), shown);
}

// The `count` newest records of a simulated device's settings stack, oldest first, their first
// `words` words; read under the simulator's lock.
template <class Device>
std::vector<std::vector<int>> StackRecords(devsim::DeviceSimulator& sim, const Device& device, int count,
                                           unsigned words) {
    std::vector<std::vector<int>> records;
    sim.Update([&](devsim::DeviceState&) {
        for (int back = count - 1; back >= 0; --back) {
            const std::vector<std::uint16_t> r = device.SettingsRecord(static_cast<unsigned>(back), words);
            records.emplace_back(r.begin(), r.end());
        }
    });
    return records;
}

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kSpeed = 115200;
// The device screen's main page, as every device module lays it out.
constexpr UINT kMainPageId = 1031;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The plain bytes of a scrambled file of the program.
inline std::vector<std::uint8_t> Plain(const fs::path& path) {
    const std::string raw = Slurp(path);
    std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    for (std::uint8_t& b : bytes) b ^= CEncodedFile::GetMask();
    return bytes;
}

// The framework archive's forms, written here as the formats fix them.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::u16string& s) {
        b.insert(b.end(), {0xFF, 0xFE, 0xFF});
        b.push_back(static_cast<std::uint8_t>(s.size()));
        for (char16_t c : s) {
            b.push_back(static_cast<std::uint8_t>(c & 0xFF));
            b.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        return *this;
    }
    Bytes& Double(double v) {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
        return *this;
    }
};

inline std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline bool OwnerOnly(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0;
}

inline std::vector<fs::path> DataFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".pat2") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Everything below the patient root, for "nothing stored, no half file".
inline std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        names.push_back(fs::relative(it->path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> RowTexts(CSmartList2Ctrl& list, UINT n) {
    CSmartList2Row row;
    list.GetRow(n, row);
    std::vector<std::string> cells;
    for (UINT c = 0; c < row.GetCellCount(); ++c) {
        CSmartList2Cell cell;
        CString text;
        row.GetCell(c, cell);
        cell.GetCellStr(text);
        cells.push_back(text.ToUtf8());
    }
    return cells;
}

// Where the reads `expected` begin, in their order, in what the device received; -1 when they are
// not all there.
inline long SequenceAt(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    const auto at = std::search(got.begin(), got.end(), expected.begin(), expected.end());
    return at == got.end() ? -1 : static_cast<long>(at - got.begin());
}

// The visible child of `parent` with the control id `id`: the report window shown, among hidden
// ones of the same id.
inline CWnd* ShownChild(CWnd& parent, UINT id) {
    for (CWnd* child = parent.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() == static_cast<int>(id) && child->IsWindowVisible()) return child;
    return nullptr;
}

// The simulator's side of a memory download, for the device's memory-read letter: when the first
// block was asked and the last went out, the bytes of the blocks, what the erase command found on
// the computer's disk, and the faults a road injects into the blocks.
class LineWatch {
public:
    using Clock = std::chrono::steady_clock;
    using Wall = std::chrono::system_clock;

    // `isBlock` tells a block read from the letter's other reads; `fileExists` is asked when the
    // device is told to erase its sessions.
    void Install(devsim::DeviceSimulator& sim, char read, std::function<bool(const devsim::Command&)> isBlock,
                 std::function<bool()> fileExists) {
        const devsim::Handler original = sim.HandlerFor(read);
        sim.Register(read, [this, original, isBlock](devsim::DeviceSimulator& d, devsim::DeviceState& s,
                                                     const devsim::Command& c) {
            devsim::Reply reply = original(d, s, c);
            if (!isBlock(c)) return reply;
            const int n = ++blocksAsked;
            if (n == silentAt) {
                // The device stops in the middle of the block and answers nothing more.
                d.SetSilent(true);
                reply.text.resize(reply.text.size() / 2);
                reply.after = nullptr;
                faulted = true;
                return reply;
            }
            if (n == failAt) {
                faulted = true;
                return devsim::Reply::Error("03");
            }
            const std::lock_guard<std::mutex> lock(m_times);
            if (n == 1) m_firstAsked = Clock::now();
            m_blockBytes += reply.text.size() + 2;
            reply.after = [this](devsim::DeviceSimulator&) {
                const std::lock_guard<std::mutex> lock(m_times);
                m_lastOut = Clock::now();
                m_lastOutWall = Wall::now();
            };
            return reply;
        });
        const devsim::Handler erase = sim.HandlerFor('o');
        sim.Register('o', [this, erase, fileExists](devsim::DeviceSimulator& d, devsim::DeviceState& s,
                                                    const devsim::Command& c) {
            ++erasures;
            fileAtErase = fileExists();
            return erase(d, s, c);
        });
    }
    // The download command given now.
    void Commanded() {
        const std::lock_guard<std::mutex> lock(m_times);
        m_commanded = Clock::now();
        m_commandedWall = Wall::now();
        m_blockBytes = 0;
        blocksAsked = 0;
    }
    // From the command to `file` on disk, at `speed` baud: the whole, the preparation before the
    // first block, the blocks, their line time, and what the hand-over and the storing take after
    // the last block; one line of text. `handOver` is the last figure, in seconds.
    std::string Figures(const std::filesystem::path& file, unsigned speed, double& handOver) {
        const std::lock_guard<std::mutex> lock(m_times);
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return "no file";
        const auto written = Wall::time_point(std::chrono::duration_cast<Wall::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const double total = seconds(written - m_commandedWall);
        const double line = static_cast<double>(m_blockBytes) * 10.0 / speed;
        handOver = seconds(written - m_lastOutWall);
        std::ostringstream figures;
        figures.setf(std::ios::fixed);
        figures.precision(3);
        figures << "download of " << m_blockBytes << " bytes in " << blocksAsked << " block(s) at " << speed
                << " baud: " << total << " s from the command to the file; the blocks "
                << seconds(m_lastOut - m_firstAsked) << " s (line time " << line << " s, " << 100.0 * line / total
                << " % of the whole); preparation " << seconds(m_firstAsked - m_commanded)
                << " s; hand-over and storing " << handOver << " s; outside the line " << (total - line) << " s\n";
        return figures.str();
    }

    std::atomic<int> blocksAsked{0};
    std::atomic<int> erasures{0};
    std::atomic<bool> fileAtErase{false};
    // The block (counted from 1) that the device cuts off in its middle before falling silent,
    // and the one it answers with an error; 0 none.
    std::atomic<int> silentAt{0};
    std::atomic<int> failAt{0};
    std::atomic<bool> faulted{false};

private:
    std::mutex m_times;
    Clock::time_point m_commanded, m_firstAsked, m_lastOut;
    Wall::time_point m_commandedWall, m_lastOutWall;
    std::size_t m_blockBytes = 0;
};

// Where the road's pictures and documents go: the gallery when one is named, else beside the
// test's output, replaced at each run.
inline std::string Output(const std::string& name) {
    if (shots::Keeping()) return shots::Path(name);
    const fs::path folder = HERON_ROAD_OUTPUT;
    fs::create_directories(folder);
    return (folder / name).string();
}

// One record of each dialog and box the road shows, in order.
struct Shown {
    std::string kind;  // "manager", "new patient", "confirmation", "message", "report", "box"
    std::string text;
};

// The main window wide, at its default size (the smallest its frame allows on a screen of at least
// that size), or at the smallest size its frame allows on this screen.
enum class WindowSize { Wide, Default, Smallest };

// The program with a simulated device on its serial line. The simulator is made here, the device
// it plays is the module's road's to install.
class Road : public ::testing::Test {
protected:
    using Size = WindowSize;

    Road() {
        heron::RegisterStringTable();
        devsim::DeviceSimulator::Options o;
        // The external serial port: no echo, 115,200 baud.
        o.echo = false;
        o.speed = kSpeed;
        o.pacing = true;
        sim = std::make_unique<devsim::DeviceSimulator>(o);
        std::ofstream(fs::path(data.Path()) / "Wren.ini", std::ios::binary)
            << "[Serial port]\r\nPort type=3\r\nBTPort=COM1\r\nBTBaudRate=" << kSpeed << "\r\n";
        platform::SetSerialDevice(1, sim->SlavePath());
        app.InitFolders();
        for (int i = 0; i < 64; ++i) driver.OnNextDialog([this](CDialog& d) { Answer(d); });
        driver.AnswerBoxesWith([this](const platform::ui::TestDriver::Box& box) {
            shown.push_back({"box", box.text.ToUtf8()});
            return IDOK;
        });
    }
    ~Road() override {
        Close();
        platform::ClearSerialDevices();
    }
    // The main window closed: a road whose simulator handlers use its own members closes it in its
    // own destructor, before they go.
    void Close() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
    }

    // The program started with its main window at `size`; `module` the plug-in that must lie
    // beside it.
    void StartWith(const std::string& module, Size size) {
        ASSERT_TRUE(fs::exists(CMainFrame::ModuleFolder().ToUtf8() + module)) << "the module beside the program";
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        if (size == Size::Wide) {
            frame->SetWindowPos(nullptr, 0, 0, 1280, 860, SWP_NOMOVE | SWP_NOZORDER);
        } else if (size == Size::Default) {
            frame->SetWindowPos(nullptr, 0, 0, 1024, 700, SWP_NOMOVE | SWP_NOZORDER);
        } else if (size == Size::Smallest) {
            MINMAXINFO limits{};
            frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            ASSERT_GT(limits.ptMinTrackSize.x, 0);
            frame->SetWindowPos(nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                                SWP_NOMOVE | SWP_NOZORDER);
        }
        driver.Pump();
        CRect placed;
        frame->GetWindowRect(&placed);
        std::cout << "main window " << placed.Width() << " x " << placed.Height() << "\n";
    }
    CHeronMainDoc& Doc() { return *dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument()); }
    std::string ViewClass() { return frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName; }
    PatientMgrView* Manager() { return dynamic_cast<PatientMgrView*>(frame->GetActiveView()); }
    fs::path Root() const { return fs::path(data.Path()) / "Patient"; }
    void Grab(CWnd* wnd, const std::string& name) {
        EXPECT_TRUE(driver.GrabToPng(wnd, Output(name + shotSuffix + ".png"))) << name;
    }
    // The screen shown whole inside the main window at its default size in a window manager's
    // frame.
    void ExpectWholeAtDefaultSize(const std::string& screen) {
        layout::ExpectWholeAtDefaultSize(*frame, frame->GetActiveView(), driver, screen);
    }
    void SetAfterDownload(const char16_t* action) {
        WritePrivateProfileString(u"General", u"ActionAfterDeviceDownload", action, GetProfileFile());
    }

    // The dialogs as the user answers them on the road: a new patient from the compliance
    // manager, the fast new-patient dialog as proposed, confirmations and messages with OK, the
    // report choice and the waveform output with their PDF buttons. `shotPrefix` names the
    // pictures of the first two.
    void Answer(CDialog& d) {
        if (custom && custom(d)) return;
        if (dynamic_cast<CMgrComplianceDlg*>(&d)) {
            shown.push_back({"manager", ""});
            Grab(&d, shotPrefix + "4-compliance-manager");
            driver.ClickDlgItem(&d, plover::dialogs::IDC_MGR_NEW_PATIENT);
            driver.ClickDlgItem(&d, IDOK);
            return;
        }
        if (dynamic_cast<CNewPatientFastDlg*>(&d)) {
            CString last, first, id;
            d.GetDlgItemText(plover::patient::IDC_NP_LAST_NAME, last);
            d.GetDlgItemText(plover::patient::IDC_NP_FIRST_NAME, first);
            d.GetDlgItemText(plover::patient::IDC_NP_PATIENT_ID, id);
            shown.push_back({"new patient", last.ToUtf8() + "|" + first.ToUtf8() + "|" + id.ToUtf8()});
            Grab(&d, shotPrefix + "5-fast-new-patient");
            driver.ClickDlgItem(&d, IDOK);
            return;
        }
        if (auto* box = dynamic_cast<CDlgConfirmation*>(&d)) {
            shown.push_back({"confirmation", box->GetFirstLine().ToUtf8() + "|" + box->GetSecondLine().ToUtf8()});
            d.EndDialog(IDOK);
            return;
        }
        if (auto* message = dynamic_cast<MsgDlg*>(&d)) {
            CWnd* line = d.GetDlgItem(6028);
            shown.push_back({"message", message->GetTitle().ToUtf8() + "|" +
                                            (line ? line->GetWindowTextString().ToUtf8() : std::string())});
            d.EndDialog(IDOK);
            return;
        }
        if (dynamic_cast<DlgEditionWaveForm*>(&d)) {
            shown.push_back({"waveform output", ""});
            driver.ClickDlgItem(&d, static_cast<int>(common::res::IDC_EW_PDF));
            return;
        }
        if (dynamic_cast<DlgEditionReport*>(&d)) {
            shown.push_back({"report", ""});
            if (onReportChoice) onReportChoice(d);
            driver.ClickDlgItem(&d, static_cast<int>(common::res::IDC_ER_PDF));
            d.EndDialog(IDOK);
            return;
        }
        shown.push_back({"other", d.GetRuntimeClass()->m_lpszClassName});
        d.EndDialog(IDCANCEL);
    }
    bool Saw(const std::string& kind, const std::string& text = {}) const {
        for (const Shown& s : shown)
            if (s.kind == kind && s.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::string ShownText() const {
        std::string all;
        for (const Shown& s : shown) all += "[" + s.kind + "] " + s.text + "\n";
        return all;
    }

    // The device button, as the user presses it, until the module's screen `deviceView` shows and
    // `identified` finds the identification done in what the device received.
    void ConnectTo(const std::string& deviceView,
                   const std::function<bool(const std::vector<std::string>&)>& identified,
                   const std::string& shotHome = {}) {
        sim->ClearReceived();
        driver.Click(&frame->GetTaskBar().TaskButton(5));
        ASSERT_NE(frame->GetLinkWorker(), nullptr);
        if (!shotHome.empty()) {
            ASSERT_TRUE(driver.PumpUntil([&] { return Manager() && Manager()->IsSearchAnimationRunning(); }, 5000));
            driver.PumpFor(150);
            Grab(frame, shotHome);
        }
        ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() == CMainFrame::kLinkConnected; }, 20000))
            << "state " << frame->GetLinkState() << "\n"
            << ShownText();
        ASSERT_EQ(ViewClass(), deviceView);
        ASSERT_TRUE(driver.PumpUntil([&] { return identified(sim->Received()); }, 10000));
        driver.PumpFor(300);
    }
    // A button of the device screen's main page.
    CWnd* MainPageButton(UINT id) {
        CWnd* page = frame->GetActiveView()->GetDlgItem(kMainPageId);
        return page ? page->GetDlgItem(static_cast<int>(id)) : nullptr;
    }
    // The settings form (`formId`) opened from the main page's button `settingsId` and saved at
    // once with its button `saveId`: true once the device has heard the configuration write and
    // the main page is back.
    bool SaveTheSettingsFormUnedited(UINT settingsId, UINT formId, UINT saveId) {
        CWnd* view = frame->GetActiveView();
        CWnd* page = view->GetDlgItem(kMainPageId);
        CWnd* settings = MainPageButton(settingsId);
        if (!page || !settings) return false;
        driver.Click(settings);
        CWnd* form = nullptr;
        if (!driver.PumpUntil(
                [&] {
                    form = view->GetDlgItem(static_cast<int>(formId));
                    return form && form->IsWindowVisible();
                },
                10000))
            return false;
        driver.PumpFor(200);
        CWnd* save = form->GetDlgItem(static_cast<int>(saveId));
        if (!save || !save->IsWindowEnabled()) return false;
        sim->ClearReceived();
        driver.Click(save);
        return driver.PumpUntil(
            [&] {
                const auto got = sim->Received();
                const bool written =
                    std::any_of(got.begin(), got.end(), [](const std::string& c) { return c.rfind("@#", 0) == 0; });
                return written && page->IsWindowVisible();
            },
            10000);
    }
    // The same, and what the device holds of what the write carries (`held`, read under the
    // simulator's lock) is as it was.
    void ExpectTheSettingsFormSavedUneditedKeeps(UINT settingsId, UINT formId, UINT saveId,
                                                 const std::function<std::vector<int>()>& held) {
        std::vector<int> before, after;
        sim->Update([&](devsim::DeviceState&) { before = held(); });
        ASSERT_TRUE(SaveTheSettingsFormUnedited(settingsId, formId, saveId)) << ShownText();
        sim->Update([&](devsim::DeviceState&) { after = held(); });
        EXPECT_EQ(after, before) << "what the device was sent back";
    }
    // The module's analysis view `analysisView` shows the document's data.
    bool InAnalysisOf(const std::string& analysisView, DWORD ms) {
        return driver.PumpUntil([&] { return ViewClass() == analysisView && Doc().GetData() != nullptr; }, ms);
    }

    // The registry: one identity with the device, and its sum, byte for byte.
    void CheckRegistryHolds(const std::string& puid, const std::u16string& last, const std::u16string& first,
                            const std::string& serial, int code) {
        const fs::path file = Root() / "puidlist.dat";
        Bytes expected;
        // List version, count, identity version, identifier, names, birth date (none yet: null,
        // day 0), extra name, serial number, device code.
        expected.I32(2).I32(1).I32(2).Text(U16(puid)).Text(last).Text(first).I32(2).Double(0.0).Text(u"");
        expected.Text(U16(serial)).I32(code);
        unsigned sum = 0;
        for (std::uint8_t b : expected.b) sum += b;
        expected.b.push_back(static_cast<std::uint8_t>(sum & 0xFF));
        EXPECT_EQ(Plain(file), expected.b);
        EXPECT_TRUE(OwnerOnly(file));
    }
    // The patient's record names the device in use.
    void CheckRecordHolds(const std::string& puid, const std::u16string& last, const std::u16string& first,
                          const std::string& serial, int code) {
        CQLDataPatient record(CString::FromUtf8(puid), CString::FromUtf8(Root().string() + "/"));
        ASSERT_EQ(record.Load(), 0);
        EXPECT_EQ(record.m_PatientInfo.m_sLastName, CString(last));
        EXPECT_EQ(record.m_PatientInfo.m_sFirstName, CString(first));
        DeviceType type = DEVICE_TYPE_NONE;
        CString device;
        ASSERT_EQ(record.GetCurrentDevice(type, device), 0);
        EXPECT_EQ(type, code);
        EXPECT_EQ(device.ToUtf8(), serial);
        EXPECT_TRUE(OwnerOnly(Root() / puid / (puid + ".dat")));
        EXPECT_TRUE(OwnerOnly(Root() / puid));
    }
    static std::string Stamp(const CMyOleDateTime& t) { return t.Format(u"%Y%m%d%H%M").ToUtf8(); }

    heron_test::DataFolder data;
    std::unique_ptr<devsim::DeviceSimulator> sim;
    CHeronMainApp app;
    platform::ui::TestDriver driver;
    CMainFrame* frame = nullptr;
    std::vector<Shown> shown;
    std::string shotSuffix;
    std::string shotPrefix = "road-";
    // What the road does in the report choice before its PDF button.
    std::function<void(CDialog&)> onReportChoice;
    // Answers a dialog before the road's own answers; true when it did.
    std::function<bool(CDialog&)> custom;
};

}  // namespace road_test
