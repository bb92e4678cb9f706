// Storing incoming data on real files in a private patient root, the dialogs answered through
// the test driver.

#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;
using heron_test::TestData;
using heron_test::TestSession;

// Control numbers in the compliance manager's dialog, used to work it as a user would; the last
// constant below is the number under which the driver reports a confirmation box.
constexpr int kNewRadio = 13292;
constexpr int kExistingRadio = 13294;
constexpr int kPatientList = 13295;
constexpr UINT kConfirmation = 6099;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

CString ItemText(const CWnd& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

using plover::patient::IDC_NP_FIRST_NAME;
using plover::patient::IDC_NP_LAST_NAME;
using plover::patient::IDC_NP_PATIENT_ID;

// The frame's side of UM_SET_IDENTITY: who the identity band shows.
class MainWindow : public CWnd {
public:
    MainWindow() { MapMessage(UM_SET_IDENTITY, &MainWindow::OnSetIdentity); }
    LRESULT OnSetIdentity(WPARAM w, LPARAM l) {
        const auto* identity = reinterpret_cast<const CPUIDIdentity*>(w);
        // The identity is turned into text at once, so the list does not depend on a pointer
        // passed with the message. The suffix marks a message that also carries a second
        // parameter.
        shown.push_back(Text(identity->GetPUID()) + (l ? "+record" : ""));
        return 0;
    }
    std::vector<std::string> shown;
};

// What a confirmation box showed, copied while it was open, since the dialog is gone when the test
// checks it.
struct Box {
    std::string line1;
    std::string line2;
    int picture;
    bool cancel;
};

// Fixture that stores downloads through the real dialogs. A test first queues its answers in the
// order the dialogs will open, then calls StoreData, which runs through them before it returns.
// The outcome is then read back from the disk with new objects, so the checks do not rely on what
// the document holds in memory.
class Store : public heron_test::HeronFixture {
protected:
    // The application must know a main window, since the identity messages that the tests count go
    // to it.
    Store() {
        main.CreateEx(0, nullptr, u"main", WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0);
        app.m_pMainWnd = &main;
    }
    ~Store() override {
        // The pointer is cleared before the window goes, so nothing can reach a destroyed window
        // through the application.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }

    // Writes a patient in both places that know devices: the record with its current device, and
    // the registry entry with the serial. A store that moves a device has to change both, and the
    // tests check both.
    void MakePatient(const CString& puid, const CString& last, const CString& first, const CString& serial) {
        CQLDataPatient record(puid, RootText());
        record.m_PatientInfo.m_sLastName = last;
        record.m_PatientInfo.m_sFirstName = first;
        ASSERT_EQ(record.Save(false), 0);
        ASSERT_EQ(record.SetCurrentDevice(SOMNIVALE_CEDAR, serial), 0);
        CPUIDFinder registry(RootText());
        // Loading first keeps the patients made earlier, because saving writes the whole list. The
        // result is not checked, as there may be no list yet for the first patient.
        registry.Load();
        registry.AddIdentity(CPUIDIdentity(last, first, CMyOleDateTime(), u"", puid, serial, SOMNIVALE_CEDAR));
        ASSERT_EQ(registry.Save(), 0);
    }
    static std::unique_ptr<TestData> Incoming(const CString& serial, DeviceType type = SOMNIVALE_CEDAR, int hour = 14) {
        auto data = std::make_unique<TestData>();
        data->serial = serial;
        data->type = type;
        data->downloaded = CMyOleDateTime(2013, 7, 15, hour, 32, 0);
        // The session is the same in each download built here. Two of them with the same serial
        // and type differ just in their hour, which is what the test of a repeated download needs.
        data->sessions = {TestSession(CMyOleDateTime(2013, 7, 14, 23, 0, 0), 7)};
        return data;
    }
    // The device's patient block: big-endian UTF-16 names at fixed places.
    static void PutNames(TestData& data, const std::u16string& last, const std::u16string& first, int size = 512) {
        data.infos.SetSize(size);
        // The zeros after a name mark its end, and a shorter name leaves no old characters behind.
        for (int i = 0; i < size; ++i) data.infos[i] = 0;
        for (std::size_t i = 0; i < last.size(); ++i) {
            // High byte first: the letter D, 0x44, becomes the bytes 0x00 and 0x44.
            data.infos[2 * i] = BYTE(last[i] >> 8);
            data.infos[2 * i + 1] = BYTE(last[i]);
        }
        for (std::size_t i = 0; i < first.size(); ++i) {
            // The first name begins at byte 60, which leaves the last name room for 30 characters
            // of two bytes.
            data.infos[60 + 2 * i] = BYTE(first[i] >> 8);
            data.infos[60 + 2 * i + 1] = BYTE(first[i]);
        }
    }
    int StoreData(std::unique_ptr<TestData> data) {
        // The document takes the object over before it is stored, as it works on its current data.
        doc.SetData(data.release(), 1);
        return doc.StoreIncomingData(doc.GetData());
    }

    // Scripts for the dialogs, in the order they will be shown.
    void AnswerBox(int answer) {
        driver.OnNextDialog([this, answer](CDialog& d) {
            auto* box = dynamic_cast<CDlgConfirmation*>(&d);
            ASSERT_NE(box, nullptr) << "a confirmation box was expected";
            // The box is recorded before it is ended, and the tests compare the records in the
            // order of showing.
            boxes.push_back(
                {Text(box->GetFirstLine()), Text(box->GetSecondLine()), box->GetBitmapID(), box->GetCancelState()});
            d.EndDialog(answer);
        });
    }
    void ChooseExisting(const char16_t* name) {
        driver.OnNextDialog([this, name](CDialog& d) {
            ASSERT_NE(dynamic_cast<CMgrComplianceDlg*>(&d), nullptr);
            // The existing-patient choice is made before the list is used, as a user would do it.
            driver.ClickDlgItem(&d, kExistingRadio);
            // The list is reached through its Qt widget, because the choice is made by the text
            // shown, such as Durand , Marc, and not by a position that could change.
            auto* combo = qobject_cast<QComboBox*>(dynamic_cast<CComboBox*>(d.GetDlgItem(kPatientList))->GetQWidget());
            const int index = combo->findText(QString::fromStdU16String(name));
            ASSERT_GE(index, 0) << Text(CString(name));
            combo->setCurrentIndex(index);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    void ChooseNew() {
        driver.OnNextDialog([this](CDialog& d) {
            ASSERT_NE(dynamic_cast<CMgrComplianceDlg*>(&d), nullptr);
            driver.ClickDlgItem(&d, kNewRadio);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Answers the quick new-patient dialog with the identifier typed (nullptr: the proposal kept).
    void NewPatient(const char16_t* typed, bool ok = true) {
        driver.OnNextDialog([this, typed, ok](CDialog& d) {
            ASSERT_NE(dynamic_cast<CNewPatientFastDlg*>(&d), nullptr);
            // The proposal and the names from the device are noted before the script types
            // anything over them.
            proposals.push_back(Text(ItemText(d, IDC_NP_PATIENT_ID)));
            prefilled.push_back(Text(ItemText(d, IDC_NP_LAST_NAME)) + "/" + Text(ItemText(d, IDC_NP_FIRST_NAME)));
            // A name is needed for the dialog to accept, so one is typed where the device gave
            // none; names from the device stay as they are.
            if (ItemText(d, IDC_NP_LAST_NAME).IsEmpty()) d.SetDlgItemText(IDC_NP_LAST_NAME, u"Typed");
            if (typed) d.SetDlgItemText(IDC_NP_PATIENT_ID, typed);
            driver.ClickDlgItem(&d, ok ? IDOK : IDCANCEL);
        });
    }

    // The order is part of what is checked: a patient who has just received data stands at the end
    // of the list.
    std::vector<std::string> RegistryOrder() {
        CPUIDFinder registry(RootText());
        registry.Load();
        std::vector<std::string> out;
        CPUIDIdentity identity;
        for (int i = 0; i < registry.GetCount(); ++i) {
            registry.GetIdentity(identity, i);
            out.push_back(Text(identity.GetPUID()) + ":" + Text(identity.GetSerialNumber()));
        }
        return out;
    }
    // Counts the downloads in the saved record, which can be compared with the files in the
    // folder.
    int Downloads(const CString& puid) {
        CQLDataPatient record(puid, RootText());
        record.Load();
        return static_cast<int>(record.m_lstObservance.GetCount());
    }
    // Gives the serial and the type as one string, such as SN-1/2470. A serial padded with a blank
    // keeps it here, so the comparison is exact.
    std::string CurrentSerial(const CString& puid) {
        CQLDataPatient record(puid, RootText());
        record.Load();
        DeviceType type = DEVICE_TYPE_NONE;
        CString serial;
        record.GetCurrentDevice(type, serial);
        return Text(serial) + "/" + std::to_string(type);
    }
    std::vector<std::string> Files(const std::string& puid) {
        std::vector<std::string> out;
        // Iterating over a folder that does not exist would throw, and a patient without one
        // simply has no files.
        if (!fs::exists(Root() + puid)) return out;
        for (const auto& e : fs::directory_iterator(Root() + puid))
            if (e.path().extension() == ".pat2") out.push_back(e.path().filename());
        // The folder gives its files in no fixed order.
        std::sort(out.begin(), out.end());
        return out;
    }

    MainWindow main;
    CHeronMainDoc doc;
    std::vector<Box> boxes;
    std::vector<std::string> proposals;
    std::vector<std::string> prefilled;
    // Class names of the dialogs that were left unanswered, filled by the test of abandoned
    // questions.
    std::vector<std::string> asked;
};

TEST_F(Store, KnownSerialAcceptedGoesToItsPatient) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    MakePatient(u"PAT00000002", u"Durand", u"Marc", u"SN-2");
    AnswerBox(IDOK);
    ASSERT_EQ(StoreData(Incoming(u"SN-1")), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The question names the patient and the folder found through the serial, so the user can
    // refuse a wrong match.
    EXPECT_EQ(boxes[0].line1, "Identifier (PUID) already assigned : Martin , Paul (Folder = PAT00000001)");
    EXPECT_EQ(boxes[0].line2, "Do you want to add these data to the patient ?");
    EXPECT_EQ(boxes[0].picture, CHeronMainDoc::kPictureSave);
    EXPECT_TRUE(boxes[0].cancel);
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{kConfirmation})) << "no compliance manager";
    EXPECT_EQ(Files("PAT00000001"), (std::vector<std::string>{"PAT00000001_201307151432.pat2"}));
    EXPECT_EQ(Text(doc.GetDataFileName()), "PAT00000001_201307151432.pat2");
    // The first patient has moved behind the second, although it was registered earlier.
    EXPECT_EQ(RegistryOrder(), (std::vector<std::string>{"PAT00000002:SN-2", "PAT00000001:SN-1"}));
    EXPECT_EQ(Downloads(u"PAT00000001"), 1);
    EXPECT_EQ(CurrentSerial(u"PAT00000001"), "SN-1/2470");
    EXPECT_EQ(doc.GetPUID(), u"PAT00000001");
    // The band is told twice: first the identity alone, then the patient together with the record.
    EXPECT_EQ(main.shown, (std::vector<std::string>{"PAT00000001", "PAT00000001+record"}));
    // The stored file is the download.
    int code = -1;
    CString puid;
    // The header is read from the file itself, which shows that it carries the device code and the
    // identifier of the patient who was chosen.
    ASSERT_EQ(doc.ReadDataFileHeader(doc.GetDataFilePath(), code, puid), 0);
    EXPECT_EQ(code, 2470);
    EXPECT_EQ(puid, u"PAT00000001");
}

TEST_F(Store, RefusedThenAnotherPatientTakesTheDeviceOver) {
    // The blank belongs to the serial in the registry and in the download, and both must match
    // with it; the note to the user shows the serial without it.
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1 ");
    MakePatient(u"PAT00000002", u"Durand", u"Marc", u"SN-2");
    // Makes the device's old owner the current patient, so that storing for the other one also has
    // to bring up the box about the change of patient.
    doc.SelectPatient(u"PAT00000001");
    // The order of the four answers is the order of the dialogs: the match refused, another
    // patient chosen, the device's removal noted, the change of patient noted.
    AnswerBox(IDCANCEL);
    ChooseExisting(u"Durand , Marc");
    AnswerBox(IDOK);  // the note
    AnswerBox(IDOK);  // another patient becomes current
    ASSERT_EQ(StoreData(Incoming(u"SN-1 ")), 0) << "a serial with a trailing blank, as devices pad them";
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].line1, "Note: Device with serial number SN-1 will be removed from patient :");
    EXPECT_EQ(boxes[1].line2, "Martin , Paul");
    EXPECT_EQ(boxes[1].picture, 0);
    EXPECT_FALSE(boxes[1].cancel);
    EXPECT_EQ(boxes[2].line1, "Incoming data from another patient. Changing current patient.");
    EXPECT_EQ(boxes[2].picture, CHeronMainDoc::kPicturePatientChange);
    // The old owner stays registered with an empty serial, and the new owner's SN-2 is replaced,
    // so the serial stands with one patient alone.
    EXPECT_EQ(RegistryOrder(), (std::vector<std::string>{"PAT00000001:", "PAT00000002:SN-1 "}));
    EXPECT_EQ(CurrentSerial(u"PAT00000001"), "/-1") << "an equipment change without a device";
    EXPECT_EQ(CurrentSerial(u"PAT00000002"), "SN-1 /2470");
    EXPECT_EQ(doc.GetPUID(), u"PAT00000002");
    EXPECT_EQ(Files("PAT00000002").size(), 1u);
    EXPECT_TRUE(Files("PAT00000001").empty());
}

TEST_F(Store, TheManagerCanBeLeftAndNothingIsStoredOrChanged) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    MakePatient(u"PAT00000002", u"Durand", u"Marc", u"SN-2");
    // The current patient differs from the one the serial belongs to, so a store that switched
    // patients too early would show at the end.
    doc.SelectPatient(u"PAT00000002");
    // Taken before the dialogs, so that even a change of order in the registry would be noticed.
    const std::vector<std::string> before = RegistryOrder();
    // Refused, then the new-patient road cancelled, then the manager itself left by Escape.
    AnswerBox(IDCANCEL);
    ChooseNew();
    NewPatient(nullptr, false);
    driver.OnNextDialog([this](CDialog& d) {
        ASSERT_NE(dynamic_cast<CMgrComplianceDlg*>(&d), nullptr);
        // Without a caption of its own it goes by the application's title, not the program's file.
        EXPECT_EQ(d.GetQWidget()->windowTitle().toStdString(), "Somnivale™ Analyze");
        driver.Key(&d, VK_ESCAPE);
    });
    // Leaving the manager has a named result of its own, so the caller can tell a user's choice
    // from a store that went through.
    EXPECT_EQ(StoreData(Incoming(u"SN-1")), CHeronMainDoc::kStoreDeclined);
    EXPECT_EQ(boxes.size(), 1u) << "no note of a device removed";
    EXPECT_EQ(RegistryOrder(), before);
    EXPECT_EQ(CurrentSerial(u"PAT00000001"), "SN-1/2470") << "the device stays with its patient";
    EXPECT_TRUE(Files("PAT00000001").empty());
    EXPECT_TRUE(Files("PAT00000002").empty());
    EXPECT_EQ(doc.GetPUID(), u"PAT00000002");
    ASSERT_FALSE(main.shown.empty());
    EXPECT_EQ(main.shown.back(), "PAT00000002+record") << "the band shows the current patient again";

    // The Cancel button does the same.
    driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    EXPECT_EQ(StoreData(Incoming(u"SN-NEW")), CHeronMainDoc::kStoreDeclined);
    EXPECT_EQ(RegistryOrder(), before);
}

TEST_F(Store, RefusedThenTheSamePatientChosenKeepsTheDevice) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    doc.SelectPatient(u"PAT00000001");
    AnswerBox(IDCANCEL);
    // Choosing the owner in the manager after refusing the match leads to the same patient again,
    // so there is no device to take from anyone.
    ChooseExisting(u"Martin , Paul");
    ASSERT_EQ(StoreData(Incoming(u"SN-1")), 0);
    EXPECT_EQ(boxes.size(), 1u) << "no note that the device leaves the patient it stays with";
    EXPECT_EQ(CurrentSerial(u"PAT00000001"), "SN-1/2470");
    EXPECT_EQ(Files("PAT00000001").size(), 1u);
}

TEST_F(Store, UnknownSerialGoesToANewPatientNamedByTheDevice) {
    // The highest number in use is 4, so 5 is proposed although 1 to 3 are free.
    MakePatient(u"PAT00000004", u"Martin", u"Paul", u"SN-1");
    auto data = Incoming(u"SN-NEW");
    PutNames(*data, u"Dupont", u"Jean");
    ChooseNew();
    NewPatient(nullptr);
    ASSERT_EQ(StoreData(std::move(data)), 0);
    EXPECT_EQ(proposals, (std::vector<std::string>{"PAT00000005"}));
    EXPECT_EQ(prefilled, (std::vector<std::string>{"Dupont/Jean"}));
    CQLDataPatient record(u"PAT00000005", RootText());
    ASSERT_EQ(record.Load(), 0);
    EXPECT_EQ(record.m_PatientInfo.m_sLastName, u"Dupont");
    EXPECT_EQ(record.m_PatientInfo.m_sFirstName, u"Jean");
    EXPECT_EQ(CurrentSerial(u"PAT00000005"), "SN-NEW/2470");
    // The new patient is added at the end, with the serial of the device that brought the data.
    EXPECT_EQ(RegistryOrder(), (std::vector<std::string>{"PAT00000004:SN-1", "PAT00000005:SN-NEW"}));
    EXPECT_EQ(Files("PAT00000005").size(), 1u);
    EXPECT_EQ(Downloads(u"PAT00000005"), 1);
}

TEST_F(Store, NamesAreReadOnlyFromAWholeBlockOfADeviceThatHasOne) {
    struct Case {
        DeviceType type;
        int size;
        const char* prefilled;
    };
    // The first two devices give a whole block of 512 bytes and still no names, so the type
    // decides there. The third is a type that has names, but its block is one byte short.
    const Case cases[] = {{SOMNIVALE_ALDER, 512, "/"}, {MORVANE_ALDER, 512, "/"}, {SOMNIVALE_CEDAR, 511, "/"}};
    for (const Case& c : cases) {
        auto data = Incoming(u"SN-X");
        data->type = c.type;
        PutNames(*data, u"Dupont", u"Jean", c.size);
        CString puid, first, last, third, fourth;
        // The result -1 says that no registered patient has this serial; the names are a separate
        // output and stay empty, which gives the lone slash.
        EXPECT_EQ(doc.IdentifyIncomingData(data.get(), puid, first, last, third, fourth), -1);
        EXPECT_EQ(Text(last) + "/" + Text(first), c.prefilled) << c.type << " " << c.size;
    }
}

TEST_F(Store, CancelledNewPatientShowsTheManagerAgainAndBadIdentifiersAreRefused) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    ChooseNew();
    NewPatient(nullptr, false);  // cancelled: nothing made yet
    ChooseNew();
    // One showing: each identifier refused in turn while the dialog stays open, the name left
    // empty (the identifier is checked before the name is asked for), then a good one.
    std::vector<std::string> shownAfter;
    driver.OnNextDialog([&](CDialog& d) {
        ASSERT_NE(dynamic_cast<CNewPatientFastDlg*>(&d), nullptr);
        proposals.push_back(Text(ItemText(d, IDC_NP_PATIENT_ID)));
        // Four refusals in turn: an empty identifier, a forbidden character, an existing one in
        // other letter case, and one that gets taken while the dialog is open.
        for (const char16_t* typed : {u"", u"a/b", u"pat00000001", u"PAT00000002"}) {
            // The patient is made after the dialog proposed this very number, as another program
            // could do. The check on OK must therefore look at what is taken now, not at what was
            // free when the dialog opened.
            if (CString(typed) == u"PAT00000002") MakePatient(u"PAT00000002", u"Other", u"Program", u"");
            d.SetDlgItemText(IDC_NP_PATIENT_ID, typed);
            driver.ClickDlgItem(&d, IDOK);
            // The dialog must still be open after a refusal, or the rest of this script would work
            // on a closed one.
            EXPECT_TRUE(d.IsModalLoopRunning()) << Text(CString(typed));
            EXPECT_TRUE(ItemText(d, IDC_NP_LAST_NAME).IsEmpty()) << "the refused identifier is no name";
            shownAfter.push_back(Text(ItemText(d, IDC_NP_PATIENT_ID)));
        }
        d.SetDlgItemText(IDC_NP_LAST_NAME, u"Typed");
        // An identifier need not follow the PAT form; this one has a blank and is accepted.
        d.SetDlgItemText(IDC_NP_PATIENT_ID, u"Patient 7");
        driver.ClickDlgItem(&d, IDOK);
    });
    // The boxes open while the script above is still running, each from a click on OK. Their
    // answers therefore stand in the queue behind that script.
    for (int i = 0; i < 4; ++i) AnswerBox(IDOK);
    ASSERT_EQ(StoreData(Incoming(u"SN-9")), 0);
    // The cancelled showing used up no number, so the second showing proposes the same one.
    EXPECT_EQ(proposals, (std::vector<std::string>(2, "PAT00000002")));
    EXPECT_EQ(shownAfter, (std::vector<std::string>{"PAT00000002", "PAT00000002", "PAT00000002", "PAT00000003"}))
        << "the proposal again, the next free one once it was taken";
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].line1, "PUID field cannot be empty.");
    EXPECT_EQ(boxes[1].line1, "PUID cannot contain any of the following characters.");
    EXPECT_EQ(boxes[1].line2, "\\ / : * ? \" < > |");
    EXPECT_EQ(boxes[2].line1, "Number already exists");
    EXPECT_EQ(boxes[2].line2, "pat00000001 is taken. The next free identifier, PAT00000002, is proposed.");
    EXPECT_EQ(boxes[3].line2, "PAT00000002 is taken. The next free identifier, PAT00000003, is proposed.");
    for (const Box& b : boxes) EXPECT_EQ(b.picture, CHeronMainDoc::kPictureError);
    EXPECT_EQ(Files("Patient 7").size(), 1u);
    EXPECT_EQ(RegistryOrder(), (std::vector<std::string>{"PAT00000001:SN-1", "PAT00000002:", "Patient 7:SN-9"}));
}

// A question that cannot be answered any more (the program ending while it is open) stops the
// store where it is: nothing written, and no question asked again.
TEST_F(Store, AQuestionLeftUnansweredStoresNothingAndAsksNothingMore) {
    // Notes which dialog was open and ends the modal loops without an answer, which is neither OK
    // nor Cancel to the code that waits.
    const auto leave = [this](CDialog& d) {
        asked.push_back(d.GetRuntimeClass()->m_lpszClassName);
        platform::ui::AbandonModalLoops();
    };
    struct Case {
        const char* name;
        const char16_t* serial;
        std::function<void()> script;
        std::vector<std::string> asked;
    };
    // Each script answers the dialogs up to the one to be abandoned. The expected list holds that
    // last dialog alone, since the ones before it are answered by scripts that do not add to it.
    const Case cases[] = {
        {"registered patient", u"SN-1", [&] { driver.OnNextDialog(leave); }, {"CDlgConfirmation"}},
        {"compliance manager", u"SN-9", [&] { driver.OnNextDialog(leave); }, {"CMgrComplianceDlg"}},
        {"new patient",
         u"SN-9",
         [&] {
             ChooseNew();
             driver.OnNextDialog(leave);
         },
         {"CNewPatientFastDlg"}},
        {"a refused identifier",
         u"SN-9",
         [&] {
             ChooseNew();
             // An empty identifier is refused, which brings up the box that the next script then
             // abandons.
             NewPatient(u"");
             driver.OnNextDialog(leave);
         },
         {"CDlgConfirmation"}},
    };
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    const std::vector<std::string> registry = RegistryOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        c.script();
        // The driver's list goes on growing over the cases, so each case is measured from its own
        // start. The longest road has three dialogs: the manager, the new patient and the box.
        const std::size_t before = driver.DialogsShown().size();
        EXPECT_EQ(StoreData(Incoming(c.serial)), -1);
        // The loops must be allowed again before the next case, which opens dialogs of its own.
        platform::ui::ResumeModalLoops();
        EXPECT_EQ(asked, c.asked);
        EXPECT_LE(driver.DialogsShown().size() - before, 3u) << "no question asked again";
        EXPECT_EQ(RegistryOrder(), registry);
        EXPECT_TRUE(Files("PAT00000001").empty());
        // PAT00000002 would be the next free identifier, so its folder would betray a patient made
        // halfway.
        EXPECT_FALSE(fs::exists(Root() + "PAT00000002"));
        EXPECT_EQ(Downloads(u"PAT00000001"), 0);
    }
}

TEST_F(Store, RepeatedDownloadIsNotWrittenAgain) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    AnswerBox(IDOK);
    ASSERT_EQ(StoreData(Incoming(u"SN-1", SOMNIVALE_CEDAR, 14)), 0);
    const CString first = doc.GetDataFileName();
    // Two answers are needed: the question about the registered patient, then the notice that the
    // data are already there.
    AnswerBox(IDOK);
    AnswerBox(IDOK);
    // The result 1 separates a repeated download from a stored one, 0, and from a failure, -1. The
    // later hour does not make the content new.
    EXPECT_EQ(StoreData(Incoming(u"SN-1", SOMNIVALE_CEDAR, 18)), 1) << "same content, later download";
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].line1, "A previous compliance with same data has already been downloaded.");
    EXPECT_EQ(boxes[2].line2, "Data will not be saved.");
    EXPECT_EQ(boxes[2].picture, CHeronMainDoc::kPictureNotSaved);
    // The document goes back to the file that holds the data instead of keeping a name for a file
    // that was not written.
    EXPECT_EQ(doc.GetDataFileName(), first);
    EXPECT_EQ(Files("PAT00000001").size(), 1u);
}

TEST_F(Store, AFailedWriteStoresNothingAndTheSameDownloadCanBeStoredLater) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"SN-1");
    auto failing = Incoming(u"SN-1");
    // Makes the object's own writing fail, so the error comes up in the middle of the save and not
    // when the user is asked.
    failing->failStore = true;
    AnswerBox(IDOK);
    EXPECT_EQ(StoreData(std::move(failing)), -1);
    EXPECT_EQ(driver.Boxes().size(), 1u) << "the write failure is told";
    EXPECT_TRUE(Files("PAT00000001").empty());
    EXPECT_EQ(Downloads(u"PAT00000001"), 0) << "no download without its file";
    AnswerBox(IDOK);
    // The result is 0 and not 1: the failed attempt must leave no trace that would make this one
    // look like a repetition.
    EXPECT_EQ(StoreData(Incoming(u"SN-1")), 0);
    EXPECT_EQ(Files("PAT00000001").size(), 1u);
}

TEST_F(Store, AnEmptySerialIsNobodysDevice) {
    // The registered patient has an empty serial as well, so a plain comparison would match the
    // two.
    MakePatient(u"PAT00000001", u"Martin", u"Paul", u"");
    ChooseExisting(u"Martin , Paul");
    ASSERT_EQ(StoreData(Incoming(u"")), 0);
    EXPECT_EQ(driver.DialogsShown().front(), CMgrComplianceDlg::kTemplate) << "no proposal from an empty serial";
}

TEST_F(Store, FullOrUnwritableRegistryMakesNoPatient) {
    {
        // 20000 patients, written as the registry writes them.
        std::vector<CPUIDIdentity> list;
        // Fills the list exactly to its limit, PAT00000001 to PAT00020000, so one more patient is
        // one too many.
        for (int i = 1; i <= CPUIDFinder::kMaxIdentities; ++i) {
            CString puid;
            puid.Format(u"PAT%.8d", i);
            list.emplace_back(u"N", u"", CMyOleDateTime(), u"", puid, u"", -1);
        }
        CMemFile plain;
        {
            CArchive ar(&plain, CArchive::store);
            heron::data::StorePUIDList(ar, list);
        }
        // Taken after the archive has closed, when the whole list has reached the memory file.
        std::vector<BYTE> bytes = plain.Data();
        // The check byte is the sum of the plain bytes, kept to eight bits: 200 and 100 would give
        // 300 - 256 = 44. It is added before the mask is applied, so it is scrambled with the
        // rest.
        BYTE sum = 0;
        for (BYTE b : bytes) sum = BYTE(sum + b);
        bytes.push_back(sum);
        for (BYTE& b : bytes) b ^= CEncodedFile::kDefaultMask;
        std::ofstream(Root() + "puidlist.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ChooseNew();
    // The limit is met only after the dialog was accepted, so the answer for it has to be queued
    // too.
    NewPatient(nullptr);
    EXPECT_EQ(StoreData(Incoming(u"SN-9")), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Patients number limit reached");
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    // This is the number that would follow the last one; the refusal must come before its folder
    // is made.
    EXPECT_FALSE(fs::exists(Root() + "PAT00020001"));

    fs::remove(Root() + "puidlist.dat");
    // Leaves a list file in place of the removed one, so that the next line has something to make
    // read-only.
    CPUIDFinder(RootText()).CanWriteList(false);
    fs::permissions(Root() + "puidlist.dat", fs::perms::owner_read);
    driver.ClearBoxes();
    // No answer is queued for the new-patient dialog: the store must fail on the registry before
    // it has an identifier to propose.
    ChooseNew();
    EXPECT_EQ(StoreData(Incoming(u"SN-9")), -1) << "no identifier from an unwritable registry";
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Access file " + Root() + "puidlist.dat denied!");
}

}  // namespace
