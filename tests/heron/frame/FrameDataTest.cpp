// The frame's part in the data's way, with real files in a private patient root and the test
// module's analysis view under the name of a device module: stored downloads opened (current,
// legacy, damaged), card data stored and shown, cards read by their header, the card errors,
// a period and the settings analysed, the card's settings edited, data saved, the notes and the
// compliance criteria.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgComments.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/CArchive.h"
#include "platform/core/Module.h"
#include "platform/core/Profile.h"
#include "platform/scard/CSCard.h"
#include "platform/ui/CEdit.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CSetComplianceValuesDlg.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "plover/tern/CTernBaseSettings.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using heron_test::TestData;
using heron_test::TestSession;
using Heard = std::array<std::uintptr_t, 3>;
using plover::dialogs::IDC_CV_HOURS;
using plover::dialogs::IDC_CV_NO_APNEA_CNT;

// PatientFolder() and the expected file names spell this id out again, so a change here has to be
// made there too.
constexpr const char16_t* kPuid = u"PAT00000001";
// MakePatient() gives the patient a device of this serial number and Download() uses it by
// default. That match leads the identification box to the right patient.
constexpr const char16_t* kSerial = u"SN-7";

// A plain function, not a lambda with captures, because its address goes through the module's
// C-style hook. It returns a bare new object, so whoever receives it takes over its deletion.
CPPCData* MakeTestData() {
    auto* data = new TestData();
    data->type = SOMNIVALE_CEDAR;
    return data;
}

// A download of one night, the night before its day.
std::unique_ptr<TestData> Download(int hour, const CString& serial = kSerial, int day = 15) {
    auto data = std::make_unique<TestData>();
    data->serial = serial;
    data->type = SOMNIVALE_CEDAR;
    // The minute is fixed at 32, so hour 14 on day 15 gives the stamp 201307151432 that the
    // storing test looks for in the file name.
    data->downloaded = CMyOleDateTime(2013, 7, day, hour, 32, 0);
    // The night starts on day - 1 of the same month, so `day` has to be 2 or more.
    data->sessions = {TestSession(CMyOleDateTime(2013, 7, day - 1, 23, 0, 0), 7)};
    return data;
}

// Starts the whole program on a module folder that holds just the test plugin. The plugin's
// exported functions let a test choose what the analysis view does and read which messages it got.
// The usual pattern is to take HeardCount(), send the frame a message, pump the queue and then
// compare HeardSince().
class FrameData : public heron_test::HeronFixture {
protected:
    FrameData() {
        const fs::path folder = fs::path(data.Path()) / "modules";
        fs::create_directories(folder);
        const fs::path plugin = folder / "libgannet.so";
        fs::copy_file(HERON_DEVICE_PLUGIN, plugin);
        // The folder has to be set before InitInstance(), so that the program starts with the test
        // module in place of any real one.
        CMainFrame::SetModuleFolder(CString::FromUtf8(folder.string()));
        // The frame opens the same library later: the views' hooks are set here first.
        m_module = LoadLibrary(CString::FromUtf8(plugin.string()));
        using Set = void (*)(CPPCData * (*)(), int, int);
        using HeardList = const std::vector<Heard>* (*)();
        // The arguments are the factory for the view's data objects, its answer to a card read and
        // the device code it reports. The tests later expect this same 2470 from the task bar.
        if (auto set = reinterpret_cast<Set>(GetProcAddress(m_module, "HeronTestSetAnalysis")))
            set(&MakeTestData, -1, 2470);
        // The list lives inside the module and grows as messages arrive. The pointer is therefore
        // fetched once and is good only while the module stays loaded.
        if (auto list = reinterpret_cast<HeardList>(GetProcAddress(m_module, "HeronTestAnalysisHeard")))
            m_heard = list();
        EXPECT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        doc = frame ? dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument()) : nullptr;
        driver.Pump();
    }
    // The order matters: the window goes first, because its views run code from the module, and
    // the library is released last. The module folder and the card reader are static settings and
    // would otherwise carry over into the next test.
    ~FrameData() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        CMainFrame::SetModuleFolder(CString());
        CSCard::UseReader();
        if (m_module) FreeLibrary(m_module);
    }
    // Repeats the constructor's factory and device code, so that only the view's answer to a card
    // read changes.
    void SetCardAnswer(int answer) {
        using Set = void (*)(CPPCData * (*)(), int, int);
        reinterpret_cast<Set>(GetProcAddress(m_module, "HeronTestSetAnalysis"))(&MakeTestData, answer, 2470);
    }
    // Leaves a patient on disk in two places, the record and the registry, and then selects it in
    // the document. Tests that need the "no patient" state must do that part before calling this.
    void MakePatient() {
        CQLDataPatient record(kPuid, RootText());
        record.m_PatientInfo.m_sLastName = u"Ashdown";
        record.m_PatientInfo.m_sFirstName = u"Clara";
        ASSERT_EQ(record.Save(false), 0);
        ASSERT_EQ(record.SetCurrentDevice(SOMNIVALE_CEDAR, kSerial), 0);
        CPUIDFinder registry(RootText());
        registry.Load();
        // The registry entry ties the serial number and device type to kPuid. The record alone
        // would not put this link into the registry.
        registry.AddIdentity(
            CPUIDIdentity(u"Ashdown", u"Clara", CMyOleDateTime(), u"", kPuid, kSerial, SOMNIVALE_CEDAR));
        ASSERT_EQ(registry.Save(), 0);
        doc->SelectPatient(kPuid);
    }
    // Ends in a slash so that file names can be appended directly. A caller that needs the
    // folder's own name has to cut the slash off.
    std::string PatientFolder() const { return Root() + "PAT00000001/"; }
    // The messages the analysis view heard since `from`.
    std::vector<Heard> HeardSince(size_t from) const {
        // Without the hook, or with fewer messages than `from`, the result is empty rather than
        // out of range. It is a copy, so messages that arrive later do not change it.
        if (!m_heard || m_heard->size() < from) return {};
        return std::vector<Heard>(m_heard->begin() + static_cast<std::ptrdiff_t>(from), m_heard->end());
    }
    size_t HeardCount() const { return m_heard ? m_heard->size() : 0; }
    // The view classes belong to the plugin and are not declared here, so tests compare the
    // runtime class name as text.
    const char* ViewClass() const { return frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName; }
    bool AtPatientManager() const { return frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)); }
    // The first line of the next confirmation box, answered with `answer`.
    void RecordNextBox(std::vector<std::string>& lines, int answer = IDOK) {
        // It must be called before the action that opens the box, and `lines` must outlive that
        // box because it is captured by reference. Any other kind of dialog is closed too but adds
        // no line, so a check for one line also shows that a confirmation box came.
        driver.OnNextDialog([&lines, answer](CDialog& d) {
            if (auto* box = dynamic_cast<CDlgConfirmation*>(&d)) lines.push_back(box->GetFirstLine().ToUtf8());
            d.EndDialog(answer);
        });
    }

    CMainFrame* frame = nullptr;
    CHeronMainDoc* doc = nullptr;

private:
    HMODULE m_module = nullptr;
    // Owned by the module; stays null if the plugin does not export the list.
    const std::vector<Heard>* m_heard = nullptr;
};

// A data file of the older, unscrambled form: the value 1 first, then as a current one.
void WriteLegacyFile(const std::string& path, int code, const CString& puid, TestData& body) {
    // A plain CFile here, where the current form uses CEncodedFile; that and the leading 1 mark
    // the older form.
    CFile file;
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    ar << 1 << code << puid;
    body.Serialize(ar);
    // The archive is closed before its file, so that what it still buffers reaches the disk.
    ar.Close();
    file.Close();
}

// One document and one frame serve all the cases in turn, so each case also shows that nothing of
// the one before is left. After legacy.pat2 has been shown, for example, version3.pat2 must leave
// the document without data.
TEST_F(FrameData, AStoredDownloadOpensInTheAnalysisViewOfItsModule) {
    MakePatient();
    fs::create_directories(PatientFolder());
    auto stored = Download(14, u"SN-CURRENT");
    ASSERT_EQ(doc->SaveDataFile(stored.get(), CString::FromUtf8(PatientFolder() + "current.pat2"), kPuid), 0);
    auto legacy = Download(15, u"SN-LEGACY");
    // The header carries 2460, yet the task bar is expected to end at 2470. The number shown there
    // comes from the view and not from the file.
    WriteLegacyFile(PatientFolder() + "legacy.pat2", 2460, kPuid, *legacy);
    {
        // Version 3: a header the program does not know.
        CEncodedFile file;
        // Written through CEncodedFile like a current file, so that the version number alone makes
        // it unknown.
        ASSERT_TRUE(
            file.Open(CString::FromUtf8(PatientFolder() + "version3.pat2"), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar << 3 << 2470 << CString(kPuid);
        ar.Close();
    }
    // Two bytes are too few even for the version number at the start.
    std::ofstream(PatientFolder() + "short.pat2", std::ios::binary) << "ab";
    {
        // A good header whose body breaks off.
        const fs::path whole = PatientFolder() + "current.pat2";
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Cutting 20 bytes off the end leaves version, code and patient id readable. The module is
        // therefore still loaded, and the failure comes only when the view's object is read.
        std::ofstream(PatientFolder() + "broken.pat2", std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    }
    struct Case {
        const char16_t* name;
        // The result does not tell whether data is shown: an unknown version and a broken body
        // both give 0, while an unreadable header or a refused name gives -1.
        LRESULT result;
        bool module;         // the analysis view came
        const char* serial;  // the data shown; nullptr: none
    };
    // The last name leads to the same existing file as the first, yet it must fail: a name with a
    // path in it is not accepted.
    const Case cases[] = {
        {u"current.pat2", 0, true, "SN-CURRENT"},
        {u"legacy.pat2", 0, true, "SN-LEGACY"},
        {u"version3.pat2", 0, false, nullptr},
        {u"short.pat2", -1, false, nullptr},
        {u"missing.pat2", -1, false, nullptr},
        {u"broken.pat2", 0, true, nullptr},
        {u"../PAT00000001/current.pat2", -1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        frame->ShowPatientManager();
        // Clears the code left by the case before, so that 2470 at the end can only come from this
        // opening.
        frame->GetTaskBar().SetDeviceTasks(-1, 0);
        const size_t heard = HeardCount();
        doc->SetDataFileName(c.name);
        EXPECT_EQ(frame->SendMessage(UM_OPEN_PATIENT_FILE), c.result);
        EXPECT_EQ(!AtPatientManager(), c.module);
        if (!c.module) {
            EXPECT_EQ(doc->GetData(), nullptr);
            continue;
        }
        EXPECT_STREQ(ViewClass(), "CTestAnalysisView");
        EXPECT_EQ(doc->GetDataFilePath().ToUtf8(), PatientFolder() + CString(c.name).ToUtf8());
        const std::vector<Heard> messages = HeardSince(heard);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0][0], UM_OPEN_PATIENT_FILE);
        if (!c.serial) {
            // The view's empty object stays the view's; nothing is shown.
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(doc->GetData(), nullptr);
            continue;
        }
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1][0], UM_SET_ANALYSIS_DATA);
        auto* shown = dynamic_cast<TestData*>(doc->GetData());
        ASSERT_NE(shown, nullptr);
        // The message carries the object in its first parameter and the patient in its second.
        // Comparing addresses shows that the view got the document's own objects and not copies.
        EXPECT_EQ(messages[1][1], reinterpret_cast<std::uintptr_t>(shown));
        EXPECT_EQ(messages[1][2], reinterpret_cast<std::uintptr_t>(doc->GetPatient()));
        EXPECT_EQ(shown->serial.ToUtf8(), c.serial);
        EXPECT_EQ(shown->sorted, 1);
        // The view named its family's analysis buttons.
        EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
    }
}

TEST_F(FrameData, CardDataIsStoredForItsPatientAndShownOrToldWhenStoringFails) {
    MakePatient();
    // LoadDeviceModule() takes only the entry point's name, so the module has to be selected
    // first.
    frame->SelectModuleByDeviceCode(2470);
    ASSERT_EQ(frame->LoadDeviceModule("InitDllAnalysis"), 0);
    EXPECT_FALSE(frame->GetIdentityBand().IsWindowVisible());
    // The identification box: the patient of the device's serial number is the one.
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });
    size_t heard = HeardCount();
    auto first = Download(14);
    // Kept for comparing addresses only; ownership leaves with release() in the message.
    TestData* object = first.get();
    frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(first.release()), 0);
    driver.Pump();
    EXPECT_EQ(doc->GetData(), object);
    // The name is the patient id followed by the download time to the minute, here 2013-07-15
    // 14:32.
    EXPECT_TRUE(fs::exists(PatientFolder() + "PAT00000001_201307151432.pat2"));
    EXPECT_STREQ(ViewClass(), "CTestAnalysisView");
    std::vector<Heard> messages = HeardSince(heard);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], UM_SET_ANALYSIS_DATA);
    EXPECT_EQ(messages[0][1], reinterpret_cast<std::uintptr_t>(object));
    EXPECT_EQ(messages[0][2], reinterpret_cast<std::uintptr_t>(doc->GetPatient()));
    EXPECT_TRUE(frame->GetIdentityBand().IsWindowVisible());

    // Storing fails: text 2146, and the card page comes back; the document keeps the object.
    std::vector<std::string> lines;
    // Two dialogs are expected in this order, first the identification box and then the error, so
    // their handlers are queued in the same order.
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });
    RecordNextBox(lines);
    // Day 16 and hour 15 give another file name than the first download, so the file from the
    // first half cannot hide a wrongly stored second one.
    auto second = Download(15, kSerial, 16);
    second->failStore = true;
    object = second.get();
    heard = HeardCount();
    frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(second.release()), 0);
    driver.Pump();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Operation failed.");
    EXPECT_EQ(doc->GetData(), object);
    EXPECT_TRUE(AtPatientManager());
    EXPECT_TRUE(HeardSince(heard).empty());
    EXPECT_FALSE(fs::exists(PatientFolder() + "PAT00000001_201307161532.pat2"));
}

TEST_F(FrameData, AnObjectReplacedBeforeItsDeliveryIsNotHandedToTheView) {
    frame->SelectModuleByDeviceCode(2470);
    ASSERT_EQ(frame->LoadDeviceModule("InitDllAnalysis"), 0);
    const size_t heard = HeardCount();
    frame->PostMessage(UM_ANALYSE_DATA, reinterpret_cast<WPARAM>(Download(14).release()), 0);
    // A sent message is handled at once, ahead of the queue. The download of hour 15 therefore
    // reaches the document first, and the posted one of hour 14 replaces it during Pump(), before
    // the delivery of the other is handled.
    frame->SendMessage(UM_ANALYSE_DATA, reinterpret_cast<WPARAM>(Download(15).release()), 0);
    driver.Pump();
    const std::vector<Heard> messages = HeardSince(heard);
    // The first object went when the second came: only the one the document holds is shown.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][1], reinterpret_cast<std::uintptr_t>(doc->GetData()));
}

// A card's first bytes as the card holds them: N, control, version, model byte, the software
// version, the sum of bytes 1 to N, all scrambled with the cards' mask.
void WriteCard(const std::string& path, int modelByte, bool goodSum, int length = 1024) {
    std::vector<unsigned char> bytes(static_cast<size_t>(length), 0);
    // The sum sits at index 17, so a full header needs 18 bytes.
    if (length >= 18) {
        bytes[0] = 16;
        bytes[1] = 1;
        bytes[2] = 1;
        bytes[3] = static_cast<unsigned char>(modelByte);
        const char version[] = "V2.9.0";
        // The terminating zero is left out: six characters fill bytes 4 to 9, and bytes 10 to 16
        // stay zero.
        for (size_t i = 0; i < sizeof version - 1; ++i) bytes[4 + i] = static_cast<unsigned char>(version[i]);
        unsigned char sum = 0;
        // The sum is kept to one byte. For model byte 41 it is 1 + 1 + 41 + 333 for the text
        // "V2.9.0", which is 376, stored as 120; a bad sum is then 121.
        for (int i = 1; i <= 16; ++i) sum = static_cast<unsigned char>(sum + bytes[static_cast<size_t>(i)]);
        bytes[17] = static_cast<unsigned char>(goodSum ? sum : sum + 1);
    } else if (length > 0) {
        // The single byte promises 16 more that the card does not have.
        bytes[0] = 16;
    }
    // The zero filling is scrambled too. XOR with the same mask restores the bytes when the card
    // is read.
    for (unsigned char& b : bytes) b ^= kCardScrambleMask;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(FrameData, ACardIsReadByTheModuleItsHeaderNamesAndABadHeaderLoadsNone) {
    const std::string card = data.Path() + "/card.img";
    CSCard::UseCardImage(card);
    struct Case {
        const char* what;
        int model;
        bool goodSum;
        int length;
        const char* text;  // nullptr: the module's view reads the card
    };
    // A length of -1 means that no image file is written at all. Model 44 has a correct sum, so
    // its error can only come from looking up the model.
    const Case cases[] = {
        {"a wrong sum", 41, false, 1024, "Invalid data written on the memory card"},
        {"a short header", 41, true, 1, "Invalid data written on the memory card"},
        {"no card", 41, true, -1, "Could not read the memory card"},
        {"a model outside the table", 44, true, 1024, "Device not managed by this software version"},
        {"a good header", 41, true, 1024, nullptr},
    };
    // The module's view finds the card empty.
    SetCardAnswer(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The image path stays the same for all cases, so the old file has to go or "no card"
        // would find one. Removing a missing file is no error.
        fs::remove(card);
        if (c.length >= 0) WriteCard(card, c.model, c.goodSum, c.length);
        frame->ShowPatientManager();
        const size_t heard = HeardCount();
        std::vector<std::string> lines;
        // Needed in the good case as well: there the box comes from the view's own answer that the
        // card is empty.
        RecordNextBox(lines);
        EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
        ASSERT_EQ(lines.size(), 1u);
        if (c.text) {
            EXPECT_EQ(lines[0], c.text);
            EXPECT_TRUE(AtPatientManager());
            // No new message means that no analysis view was asked to read a card with a bad
            // header.
            EXPECT_EQ(HeardCount(), heard);
            continue;
        }
        // The view was loaded and asked to read; its card error brings the card page back.
        const std::vector<Heard> messages = HeardSince(heard);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0][0], UM_DOWNLOAD_SCARD_DATA);
        EXPECT_EQ(lines[0], "The memory card contains no data");
        EXPECT_TRUE(AtPatientManager());
    }
}

// Runs six error kinds with and without data in the document. Kinds 7 and -1 have no text and must
// stay silent in both rounds, and with data the known kinds must stay silent too.
TEST_F(FrameData, CardErrorsAreToldOnlyWithoutDataAndTheCardPageComesBack) {
    struct Case {
        LPARAM kind;
        const char* text;
    };
    const Case cases[] = {
        {0, "Operation aborted"},
        {1, "Invalid data written on the memory card"},
        {2, "Device not managed by this software version"},
        {3, "The memory card contains no data"},
        {7, nullptr},
        {-1, nullptr},
    };
    for (bool withData : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.kind) + (withData ? " with data" : ""));
            if (withData)
                doc->SetData(MakeTestData(), 1);
            else
                doc->FreeData();
            // Each case ends in the patient manager, so the analysis view has to be loaded anew
            // for the next.
            frame->SelectModuleByDeviceCode(2470);
            ASSERT_EQ(frame->LoadDeviceModule("InitDllAnalysis"), 0);
            frame->GetTaskBar().SetDeviceTasks(2470, 0);
            const size_t dialogs = driver.DialogsShown().size();
            std::vector<std::string> lines;
            // A handler is queued only where a box is expected; an unused one would stay behind
            // and answer the box of a later case.
            if (!withData && c.text) RecordNextBox(lines);
            // The message to post afterwards: here the task bar's, which hides the buttons.
            EXPECT_EQ(frame->SendMessage(UM_SCARD_ERROR, UM_SET_DEVICE_TASKS, c.kind), 0);
            if (withData || !c.text) {
                EXPECT_EQ(driver.DialogsShown().size(), dialogs);
            } else {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0], c.text);
            }
            EXPECT_TRUE(AtPatientManager());
            // Still the old code right after the error was handled: the follow-up message waits in
            // the queue and takes effect only in Pump() below.
            EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
            driver.Pump();
            EXPECT_NE(frame->GetTaskBar().GetDeviceCode(), 2470) << "the message was posted";
        }
    }
}

TEST_F(FrameData, APeriodAndTheSettingsAreAnalysedInTheModulesView) {
    MakePatient();
    // A period: the document takes it, the module's view shows it.
    auto period = Download(14);
    TestData* object = period.get();
    size_t heard = HeardCount();
    // No module is selected or loaded beforehand, unlike in the card tests. The frame has to bring
    // up the view itself for the object it is given.
    EXPECT_EQ(frame->SendMessage(UM_ANALYSE_DATA, reinterpret_cast<WPARAM>(period.release())), 0);
    EXPECT_EQ(doc->GetData(), object);
    EXPECT_STREQ(ViewClass(), "CTestAnalysisView");
    // The view is already there after the send, but the messages are compared only once the queue
    // has been emptied.
    driver.Pump();
    std::vector<Heard> messages = HeardSince(heard);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], UM_SET_ANALYSIS_DATA);
    EXPECT_EQ(messages[0][1], reinterpret_cast<std::uintptr_t>(object));
    EXPECT_EQ(messages[0][2], reinterpret_cast<std::uintptr_t>(doc->GetPatient()));

    // The settings: none, -1; the document's, their module's view is asked.
    frame->ShowPatientManager();
    // The document still holds the period's data here, so -1 shows that settings are looked for
    // separately from data.
    EXPECT_EQ(frame->SendMessage(UM_ANALYSE_SETTINGS), -1);
    EXPECT_TRUE(AtPatientManager());
    auto* settings = new heron_test::TestSettings;
    settings->type = SOMNIVALE_BIRCH;
    doc->SetSettings(settings, 1);
    heard = HeardCount();
    EXPECT_EQ(frame->SendMessage(UM_ANALYSE_SETTINGS), 0);
    EXPECT_STREQ(ViewClass(), "CTestAnalysisView");
    messages = HeardSince(heard);
    ASSERT_FALSE(messages.empty());
    // Only the last message is compared, so loading the view may send others before it.
    EXPECT_EQ(messages.back()[0], UM_ANALYSE_SETTINGS);
}

TEST_F(FrameData, CardSettingsOpenInTheSettingsViewWithTheProgramsPressureUnit) {
    WritePrivateProfileString(u"UI", u"PresUnits", u"HPA", app.GetProfilePath());
    // The frame keeps its own copy of the unit, so the changed profile has to be read again.
    frame->LoadPressureUnits();
    EXPECT_EQ(frame->SendMessage(UM_EDIT_CARD_SETTINGS), 0);
    EXPECT_TRUE(AtPatientManager()) << "no settings: nothing to edit";
    for (WORD mask : {WORD(0), WORD(CARD_MASK_PRESSURE_UNIT)}) {
        SCOPED_TRACE(mask);
        frame->ShowPatientManager();
        auto* settings = new CTernBaseSettings;
        settings->SetDeviceType(SOMNIVALE_CEDAR);
        // Starts with a unit other than the program's, so that a conversion to HPA can be seen.
        settings->SetPressureUnit(PRESSURE_UNIT_CMH2O);
        doc->SetSettings(settings, 1);
        auto* card = new CTernDeviceSCard;
        card->SetMask(mask);
        doc->SetCard(card, 1);
        EXPECT_EQ(frame->SendMessage(UM_EDIT_CARD_SETTINGS), 0);
        EXPECT_STREQ(ViewClass(), "CTestSettingsView");
        // A card that carries its own unit keeps it.
        EXPECT_EQ(settings->GetPressureUnit(), mask ? PRESSURE_UNIT_CMH2O : PRESSURE_UNIT_HPA);
    }
}

TEST_F(FrameData, SavedDataIsWrittenAtTheDataFilePathAndOpensFromThere) {
    MakePatient();
    fs::create_directories(PatientFolder());
    const CString path = CString::FromUtf8(PatientFolder() + "saved.pat2");
    // The save message carries only the object, so the target path has to be in the document
    // beforehand.
    doc->SetDataFilePath(path);
    auto saved = Download(9, u"SN-SAVED");
    TestData* object = saved.get();
    EXPECT_EQ(frame->SendMessage(UM_SAVE_DATA, reinterpret_cast<WPARAM>(saved.release())), 0);
    EXPECT_EQ(doc->GetData(), object);
    int code = -1;
    CString puid;
    ASSERT_EQ(doc->ReadDataFileHeader(path, code, puid), 0);
    EXPECT_EQ(code, 2470);
    EXPECT_EQ(puid, CString(kPuid));

    // Empties the document, so that the data checked below can only have come from the file.
    // `object` must not be used after this.
    doc->FreeData();
    const size_t heard = HeardCount();
    EXPECT_EQ(frame->SendMessage(UM_OPEN_DATA_FILE), 0);
    EXPECT_STREQ(ViewClass(), "CTestAnalysisView");
    const std::vector<Heard> messages = HeardSince(heard);
    ASSERT_EQ(messages.size(), 2u);
    // The view hears the same message as for a patient's stored download, although the frame was
    // asked with another one.
    EXPECT_EQ(messages[0][0], UM_OPEN_PATIENT_FILE);
    auto* shown = dynamic_cast<TestData*>(doc->GetData());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->serial.ToUtf8(), "SN-SAVED");
}

TEST_F(FrameData, NotesAreSavedInTheRecordAndTheViewIsToldOfNewFreeNotes) {
    EXPECT_EQ(frame->SendMessage(UM_EDIT_NOTE_PAT), 0) << "no patient";
    EXPECT_TRUE(driver.DialogsShown().empty());
    MakePatient();
    frame->SelectModuleByDeviceCode(2470);
    ASSERT_EQ(frame->LoadDeviceModule("InitDllAnalysis"), 0);
    // The text is captured by value because the handler runs only after this lambda has returned.
    // The button goes in as a command, so the dialog's own OK or Cancel handling runs, which
    // EndDialog() would skip.
    const auto edit = [this](const CString& text, int answer) {
        driver.OnNextDialog([text, answer](CDialog& d) {
            auto& notes = dynamic_cast<CDlgComments&>(d);
            notes.FreeNotesBox().SetWindowText(text);
            d.SendMessage(WM_COMMAND, static_cast<WPARAM>(answer), 0);
        });
    };
    // Loads a fresh record from disk each time, so it shows what was really saved and not what the
    // document holds in memory.
    const auto savedNotes = [this] {
        CQLDataPatient record(kPuid, RootText());
        record.Load();
        return record.GetFreeNotes().ToUtf8();
    };
    size_t heard = HeardCount();
    edit(u"Mask fits well.", IDCANCEL);
    frame->SendMessage(UM_EDIT_NOTE_PAT);
    EXPECT_EQ(savedNotes(), "");
    edit(u"Mask fits well.", IDOK);
    frame->SendMessage(UM_EDIT_NOTE_PAT);
    EXPECT_EQ(savedNotes(), "Mask fits well.");
    std::vector<Heard> messages = HeardSince(heard);
    // Two edits but one message: the cancelled one is not reported to the view.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], UM_EDIT_NOTE_PAT);

    // A record that cannot be saved keeps the notes of its file: its folder is a file for a while.
    const std::string folder = PatientFolder().substr(0, PatientFolder().size() - 1);
    fs::rename(folder, folder + ".away");
    // With a plain file in the folder's place, no path below it can be opened, so the save must
    // fail.
    std::ofstream(folder) << "x";
    heard = HeardCount();
    edit(u"Changed again.", IDOK);
    frame->SendMessage(UM_EDIT_NOTE_PAT);
    fs::remove(folder);
    fs::rename(folder + ".away", folder);
    EXPECT_EQ(doc->GetPatient()->GetFreeNotes().ToUtf8(), "Mask fits well.");
    EXPECT_EQ(savedNotes(), "Mask fits well.");
    EXPECT_TRUE(HeardSince(heard).empty());
}

TEST_F(FrameData, ComplianceCriteriaAreWrittenOnlyWhenTheyChange) {
    // A null `hours` leaves the field as the dialog filled it, and `cntEnabled`, if given,
    // receives the state of the other field before the dialog closes.
    const auto setHours = [this](const char16_t* hours, int answer, bool* cntEnabled = nullptr) {
        driver.OnNextDialog([hours, answer, cntEnabled](CDialog& d) {
            if (cntEnabled) *cntEnabled = d.GetDlgItem(IDC_CV_NO_APNEA_CNT)->IsWindowEnabled() != FALSE;
            if (hours) d.GetDlgItem(IDC_CV_HOURS)->SetWindowText(hours);
            d.SendMessage(WM_COMMAND, static_cast<WPARAM>(answer), 0);
        });
    };
    // The default of -1 tells a value that was never written from any real number of hours.
    const auto saved = [this] { return GetPrivateProfileInt(u"Compliance", u"HoursNumber", -1, app.GetProfilePath()); };
    bool cnt = true;
    setHours(nullptr, IDOK, &cnt);
    EXPECT_EQ(frame->SendMessage(UM_COMPLIANCE_CRITERIA, 0), 0) << "nothing changed";
    EXPECT_FALSE(cnt);
    setHours(u"5", IDCANCEL, &cnt);
    // Parameter 1 enables the field that 0 leaves disabled. Cancel drops the typed 5, so the frame
    // keeps its 3 hours and the result is 0.
    EXPECT_EQ(frame->SendMessage(UM_COMPLIANCE_CRITERIA, 1), 0);
    EXPECT_TRUE(cnt);
    EXPECT_EQ(frame->GetHoursNumber(), 3);
    setHours(u"5", IDOK);
    // The result 1 reports a change; OK with nothing changed gave 0 above.
    EXPECT_EQ(frame->SendMessage(UM_COMPLIANCE_CRITERIA, 1), 1);
    EXPECT_EQ(frame->GetHoursNumber(), 5);
    EXPECT_EQ(saved(), 5);
    // The time percentage was not touched in the dialog, yet it is in the profile too: the
    // criteria are written together.
    EXPECT_EQ(GetPrivateProfileInt(u"Compliance", u"TimePercent", -1, app.GetProfilePath()), 90);
}

TEST_F(FrameData, BackFromAnIdleAnalysisViewGoesToThePatientsDataPage) {
    MakePatient();
    // Only the module is loaded and no data is given to it, which is what makes the view idle.
    frame->SelectModuleByDeviceCode(2470);
    ASSERT_EQ(frame->LoadDeviceModule("InitDllAnalysis"), 0);
    // The view answers 3: the patient manager comes back for the patient's data page.
    EXPECT_EQ(frame->SendMessage(UM_GO_BACK), 3);
    EXPECT_TRUE(AtPatientManager());
}

using FrameDataAtSizes = heron_test::AtWindowSizes<FrameData>;

TEST_P(FrameDataAtSizes, GrabOfTheFrameWithTheAnalysisButtonsOfItsFamily) {
    MakePatient();
    SizeMainWindow(*frame, CSize(1100, 760));
    frame->SendMessage(UM_ANALYSE_DATA, reinterpret_cast<WPARAM>(Download(14).release()));
    driver.Pump();
    // Stops the test here if the family is wrong, since the button checked next and the picture
    // would then belong to another set.
    ASSERT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
    EXPECT_TRUE(frame->GetTaskBar().AnalysisButton(0).IsWindowVisible());
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(Shot("heron_main_analysis_buttons.png"))));
}

// A TEST_P body runs only once its suite is instantiated with parameters.
HERON_AT_WINDOW_SIZES(FrameDataAtSizes);

}  // namespace
