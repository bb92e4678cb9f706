#pragma once
// What the roads of the Morvane modules with a memory download share (Osprey, Bilevel): the
// memory read on the line watched for the blocks of 16,384 units and the remainder of 8,192, the
// device screen's download button, the analysis view's own buttons, the data file's header, the
// pages of a written PDF, a stand-in print command, and the road's faults each injected the same
// way: a store that fails, a download cut short and a device falling silent. A module's road gives
// its device screen, analysis view, connection and the sessions its simulated device holds.

#include <stdlib.h>

#include <string>
#include <vector>

#include "heron/registry/CPUIDFinder.h"
#include "tests/integration/RoadSupport.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace road_test {

class MorvaneRoad : public Road {
protected:
    static constexpr const char* kPuid = "PAT00000001";
    static constexpr UINT kDownloadButton = 10034;
    static constexpr UINT kProgressBar = 10040;
    static constexpr UINT kCancelDownload = 10544;
    // The analysis view's output buttons, and the waveforms report's window with its two.
    static constexpr UINT kPdfButton = 953;
    static constexpr UINT kPrintButton = 954;
    static constexpr UINT kTextExportButton = 957;
    static constexpr UINT kWaveFormsWindow = 968;
    static constexpr UINT kWaveFormsPdf = 13266;
    static constexpr UINT kWaveFormsPrint = 13267;

    MorvaneRoad(const char* deviceView, const char* analysisView)
        : m_deviceView(deviceView), m_analysisView(analysisView) {}
    // The simulator's handlers use `line`: the main window goes first.
    ~MorvaneRoad() override {
        Close();
        RealPrinter();
    }

    // --- what the module's road gives ---
    // The device button, until the module's screen has identified the device.
    virtual void Connect(const std::string& shotHome = {}) = 0;
    // The stored sessions the simulated device holds now.
    virtual int DeviceSessions() = 0;

    // The memory reads of the simulated device watched: the blocks from the memory's base.
    void WatchTheMemory() {
        line.Install(
            *sim, 'U',
            [](const devsim::Command& c) {
                return c.parameters.size() == 11 && c.parameters[0] == '0' &&
                       (c.parameters.substr(7) == "4000" || c.parameters.substr(7) == "2000");
            },
            [this] { return !DataFiles(Folder()).empty(); });
    }
    fs::path Folder() const { return Root() / kPuid; }

    // The main page's download button; with `shotProgress`, the download screen grabbed while the
    // blocks come.
    void Download(const std::string& shotProgress = {}) {
        CWnd* button = MainPageButton(kDownloadButton);
        ASSERT_NE(button, nullptr);
        line.Commanded();
        driver.Click(button);
        if (!shotProgress.empty()) {
            ASSERT_TRUE(driver.PumpUntil([&] { return line.blocksAsked >= 2; }, 20000));
            driver.PumpFor(300);
            ASSERT_NE(frame->GetActiveView()->GetDlgItem(kProgressBar), nullptr);
            Grab(frame, shotProgress);
        }
    }
    bool InAnalysis(DWORD ms = 60000) { return InAnalysisOf(m_analysisView, ms); }
    CWnd& Analysis() { return *frame->GetActiveView(); }
    // One of the analysis view's own buttons pressed.
    void Press(UINT id) {
        CWnd* button = Analysis().GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        driver.Click(button);
        driver.Pump();
    }

    // The data file's header as the formats fix it: version 2, the device code, the identifier.
    void ExpectDataFileHeader(const fs::path& file, int code) {
        const std::vector<std::uint8_t> plain = Plain(file);
        const std::vector<std::uint8_t> header = Bytes().I32(2).I32(code).Text(U16(kPuid)).b;
        ASSERT_GT(plain.size(), header.size());
        EXPECT_EQ(std::vector<std::uint8_t>(plain.begin(), plain.begin() + static_cast<long>(header.size())), header);
        EXPECT_TRUE(OwnerOnly(file));
    }
    // A data file's body loaded back into the module's data object, past its header.
    template <class Data>
    static Data LoadBody(const fs::path& file) {
        Data loaded;
        CEncodedFile in;
        if (!in.Open(CString::FromUtf8(file.string()), CFile::modeRead)) return loaded;
        CArchive ar(&in, CArchive::load);
        int version = 0, code = 0;
        CString puid;
        ar >> version >> code >> puid;
        loaded.Serialize(ar);
        ar.Close();
        return loaded;
    }
    // Every page's text.
    static std::vector<std::string> Pages(const std::string& pdf) {
        std::vector<std::string> pages;
        for (int p = 1; p <= pdfprobe::PageCount(pdf); ++p) pages.push_back(pdfprobe::Text(pdf, p));
        return pages;
    }
    // A stand-in print command first on the path: it keeps a copy of what it is given
    // ("printed.pdf") and says where it was ("printed-from"), in the data folder.
    void StandInPrinter() {
        const fs::path bin = fs::path(data.Path()) / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\nfor last; do :; done\ncp \"$last\" '" << data.Path()
                                  << "/printed.pdf'\necho \"$last\" > '" << data.Path() << "/printed-from'\n";
        fs::permissions(bin / "lp", fs::perms::owner_all);
        if (!m_printing) m_path = getenv("PATH") ? getenv("PATH") : "";
        m_printing = true;
        setenv("PATH", (bin.string() + ":" + m_path).c_str(), 1);
    }
    void RealPrinter() {
        if (m_printing) setenv("PATH", m_path.c_str(), 1);
        m_printing = false;
    }
    // Where the stand-in was given its file, which must be gone.
    std::string PrintedFrom() {
        std::string from = Slurp(fs::path(data.Path()) / "printed-from");
        from.erase(from.find_last_not_of('\n') + 1);
        return from;
    }

    // --- the road's faults ---
    // A registry that cannot be written, so that no new patient can be made: told, nothing on
    // disk, the device's sessions kept, the device still connected until its button ends it.
    void ExpectAFailedStoreKeepsTheSessions() {
        SetAfterDownload(u"1");
        {
            CPUIDFinder registry(CString::FromUtf8(Root().string() + "/"));
            registry.Load();
            ASSERT_EQ(registry.Save(), 0);
        }
        fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read);
        const std::vector<std::string> before = Tree(Root());
        const int sessions = DeviceSessions();
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(Download());
        ASSERT_TRUE(driver.PumpUntil([&] { return Saw("confirmation", "Operation failed."); }, 60000)) << ShownText();
        driver.PumpFor(500);
        EXPECT_EQ(line.erasures, 0);
        EXPECT_EQ(DeviceSessions(), sessions);
        EXPECT_EQ(Tree(Root()), before);
        EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
        EXPECT_EQ(ViewClass(), m_deviceView);
        driver.Click(&frame->GetTaskBar().TaskButton(5));
        driver.Pump();
        EXPECT_EQ(frame->GetLinkWorker(), nullptr);
        EXPECT_EQ(frame->GetModuleHandle(), nullptr) << "the module freed with the connection";
        EXPECT_EQ(Manager()->GetCurrentPage(), PatientMgrView::kPageHome);
        fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read | fs::perms::owner_write);
    }
    // A download that does not reach the end of the memory stores nothing and erases nothing: the
    // remainder refused by the device, or Cancel once the two whole blocks are in.
    void ExpectADownloadCutShortStoresNothing() {
        enum Cut { kRemainderFails, kCancelBeforeRemainder };
        SetAfterDownload(u"1");
        const int sessions = DeviceSessions();
        for (const Cut cut : {kRemainderFails, kCancelBeforeRemainder}) {
            SCOPED_TRACE(cut == kRemainderFails ? "the remainder refused" : "Cancel before the remainder");
            const std::vector<std::string> before = Tree(Root());
            ASSERT_NO_FATAL_FAILURE(Connect());
            line.failAt = cut == kRemainderFails ? 3 : 0;
            line.faulted = false;
            shown.clear();
            ASSERT_NO_FATAL_FAILURE(Download());
            ASSERT_TRUE(driver.PumpUntil([&] { return line.blocksAsked >= 3; }, 30000)) << ShownText();
            if (cut == kCancelBeforeRemainder) {
                CWnd* cancel = frame->GetActiveView()->GetDlgItem(kCancelDownload);
                ASSERT_NE(cancel, nullptr);
                driver.Click(cancel);
            }
            // The download screen gone, or the device's screen with it.
            ASSERT_TRUE(driver.PumpUntil(
                [&] { return ViewClass() != m_deviceView || !frame->GetActiveView()->GetDlgItem(kProgressBar); },
                30000))
                << ShownText();
            driver.PumpFor(1000);
            EXPECT_EQ(line.faulted, cut == kRemainderFails);
            // The device's refusal is told; a cancel is the user's own.
            EXPECT_EQ(Saw("box"), cut == kRemainderFails) << ShownText();
            EXPECT_EQ(Tree(Root()), before);
            EXPECT_EQ(Doc().GetData(), nullptr);
            EXPECT_EQ(line.erasures, 0);
            EXPECT_EQ(DeviceSessions(), sessions);
            Grab(frame, shotPrefix + (cut == kRemainderFails ? "remainder-refused" : "cancelled"));
            // Back to the home page, the connection ended, for the next case.
            if (frame->GetLinkWorker()) driver.Click(&frame->GetTaskBar().TaskButton(5));
            ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkWorker() == nullptr; }, 20000));
            line.failAt = 0;
        }
    }
    // The device stops in the middle of the second block: the link's error told, the connection
    // ended, the module freed, nothing on disk.
    void ExpectASilentDeviceStoresNothing() {
        SetAfterDownload(u"1");
        const std::vector<std::string> before = Tree(Root());
        ASSERT_NO_FATAL_FAILURE(Connect());
        line.silentAt = 2;
        ASSERT_NO_FATAL_FAILURE(Download());
        ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkWorker() == nullptr; }, 60000)) << ShownText();
        driver.PumpFor(300);
        EXPECT_TRUE(line.faulted);
        EXPECT_TRUE(Saw("box", "Timeout error.")) << ShownText();
        EXPECT_EQ(Manager() ? Manager()->GetCurrentPage() : -2, PatientMgrView::kPageHome);
        EXPECT_EQ(frame->GetModuleHandle(), nullptr);
        EXPECT_EQ(Tree(Root()), before);
        EXPECT_EQ(Doc().GetData(), nullptr);
        EXPECT_EQ(line.erasures, 0);
    }

    LineWatch line;

private:
    std::string m_deviceView, m_analysisView;
    std::string m_path;
    bool m_printing = false;
};

}  // namespace road_test
