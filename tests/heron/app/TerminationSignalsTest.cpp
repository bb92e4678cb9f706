// The program asked to end by a signal: the main window closes as its close button would, and a
// download whose patient question is open at that moment is refused, with nothing written and
// no question asked again.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/TerminationSignals.h"
#include "heron/frame/CMainFrame.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;
using heron_test::TestData;
using heron_test::TestSession;

constexpr int kNewRadio = 13292;
constexpr const char16_t* kKnownSerial = u"SN-KNOWN";

class TerminationSignals : public heron_test::HeronFixture {
protected:
    // The signals are released first, so that none arrives during the teardown, and modal loops
    // are resumed in case a test stopped while they were abandoned. The window is destroyed only
    // if it is still the main window; the last pump handles the messages this leaves.
    ~TerminationSignals() override {
        heron::app::ReleaseTerminationSignals();
        platform::ui::ResumeModalLoops();
        if (frame && AfxGetMainWnd() == frame) frame->DestroyWindow();
        driver.Pump();
    }
    // Prepares one known patient on disk and then starts the program on it. It returns void
    // because the ASSERT macros need that, and a failure in here ends only this method, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void Start() {
        {
            // Record and registry are saved and gone at the end of this scope, before InitInstance
            // runs, so the program starts with them in place. The serial number is entered in both
            // under PAT00000007.
            CQLDataPatient record(u"PAT00000007", RootText());
            record.m_PatientInfo.m_sLastName = u"Known";
            ASSERT_EQ(record.Save(false), 0);
            ASSERT_EQ(record.SetCurrentDevice(SOMNIVALE_CEDAR, kKnownSerial), 0);
            CPUIDFinder registry(RootText());
            registry.Load();
            registry.AddIdentity(
                CPUIDIdentity(u"Known", u"", CMyOleDateTime(), u"", u"PAT00000007", kKnownSerial, SOMNIVALE_CEDAR));
            ASSERT_EQ(registry.Save(), 0);
        }
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(heron::app::CatchTerminationSignals(app));
    }
    void Deliver(const CString& serial) {
        auto data = std::make_unique<TestData>();
        data->serial = serial;
        data->type = SOMNIVALE_CEDAR;
        data->sessions = {TestSession(CMyOleDateTime(2013, 7, 14, 23, 0, 0), 7)};
        // The message carries the bare pointer, so release gives up ownership to the receiver.
        // PostMessage only queues it: nothing happens until the test pumps.
        frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(data.release()), 0);
    }
    // The signal while this dialog is open; nothing answers it.
    void SignalIn(CDialog& d, int signal) {
        // The class name is noted before the signal is raised, while the dialog surely still
        // exists.
        shown.push_back(d.GetRuntimeClass()->m_lpszClassName);
        // raise returns once the handler has run in this thread. The rest happens through the
        // message loop, so the driver pumps, for at most ten seconds, until the modal loops are
        // given up.
        std::raise(signal);
        EXPECT_TRUE(driver.PumpUntil([] { return platform::ui::ModalLoopsAbandoned(); }, 10000));
    }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> out;
        // Searches all folders below the root. extension() gives the last suffix only, so a name
        // ending in ".pat2.tmp" would not count as a data file.
        for (const auto& e : fs::recursive_directory_iterator(Root()))
            if (e.path().extension() == ".pat2") out.push_back(e.path().string());
        return out;
    }
    std::vector<std::string> Registry() const {
        // A fresh object loads the list from disk, so the result shows what was saved and not what
        // the running program holds. The prepared patient reads "PAT00000007:SN-KNOWN".
        CPUIDFinder registry(RootText());
        registry.Load();
        std::vector<std::string> out;
        CPUIDIdentity identity;
        for (int i = 0; i < registry.GetCount(); ++i) {
            registry.GetIdentity(identity, i);
            out.push_back(identity.GetPUID().ToUtf8() + ":" + identity.GetSerialNumber().ToUtf8());
        }
        return out;
    }

    // Not owned. Tests set it to null once the window has gone, so that the destructor does not
    // touch it.
    CMainFrame* frame = nullptr;
    // Class names of the dialogs a handler of the test received, in the order they opened.
    std::vector<std::string> shown;
};

// Where the signal comes: the question open then, and the answers given before it.
struct Moment {
    const char* name;
    const char16_t* serial;
    int signal;
    bool newPatient;  // the manager answered "new patient" first
    // The dialogs expected, in order; the last is the one the signal meets.
    std::vector<std::string> shown;
};

class SignalDuringStore : public TerminationSignals, public ::testing::WithParamInterface<Moment> {};

TEST_P(SignalDuringStore, TheOpenQuestionIsRefusedNothingIsStoredAndTheWindowCloses) {
    const Moment& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    // Taken after Start, which itself adds an identity; only changes made by the download would
    // show in the later comparison.
    const std::vector<std::string> registryBefore = Registry();
    if (m.newPatient)
        driver.OnNextDialog([this](CDialog& d) {
            shown.push_back(d.GetRuntimeClass()->m_lpszClassName);
            // The choice has to be made before OK, which ends the dialog with whatever is selected
            // then.
            driver.ClickDlgItem(&d, kNewRadio);
            driver.ClickDlgItem(&d, IDOK);
        });
    // Handlers are used up in the order they were given. With newPatient set, the one above takes
    // the manager and this one the dialog that follows; otherwise this one takes the first dialog.
    // Both must be in place before the pump below handles the delivered data.
    driver.OnNextDialog([this, &m](CDialog& d) { SignalIn(d, m.signal); });
    Deliver(m.serial);
    ASSERT_TRUE(driver.PumpUntil([] { return AfxGetMainWnd() == nullptr; }, 20000)) << "the main window stays";
    frame = nullptr;
    EXPECT_EQ(shown, m.shown) << "no question asked again";
    // shown holds only dialogs that met a handler, while the driver's own list also reveals a
    // further one that had none.
    EXPECT_EQ(driver.DialogsShown().size(), m.shown.size());
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_EQ(Registry(), registryBefore);
    EXPECT_FALSE(platform::ui::ModalLoopsAbandoned()) << "dialogs work again once the window is gone";
}

// The serial number chooses the path: the one Start registered leads to the confirmation, while
// "SN-NEW", which is not in the registry, leads to the compliance manager. The name field becomes
// the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Moments, SignalDuringStore,
    ::testing::Values(Moment{"KnownPatient", kKnownSerial, SIGTERM, false, {"CDlgConfirmation"}},
                      Moment{"ComplianceManager", u"SN-NEW", SIGTERM, false, {"CMgrComplianceDlg"}},
                      Moment{"NewPatient", u"SN-NEW", SIGINT, true, {"CMgrComplianceDlg", "CNewPatientFastDlg"}}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// With no question open the window closes at once, as by its close button, settings saved.
TEST_F(TerminationSignals, WithNoQuestionOpenTheWindowClosesAndSavesItsPlacement) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The window gets a size of its own, and the pump lets the resulting messages arrive before
    // the signal comes.
    frame->SetWindowPos(nullptr, 0, 0, 1111, 777, SWP_NOMOVE | SWP_NOZORDER);
    driver.Pump();
    std::raise(SIGINT);
    ASSERT_TRUE(driver.PumpUntil([] { return AfxGetMainWnd() == nullptr; }, 20000));
    frame = nullptr;
    EXPECT_TRUE(driver.DialogsShown().empty());
    // The default passed is 0, so any other value means that the width was written to the profile.
    EXPECT_NE(GetPrivateProfileInt(u"Display", u"Width", 0, app.GetProfilePath()), 0u);
}

}  // namespace
