#pragma once
// The patient pages' tests: the real main window on a patient root of the test's own, patients
// written as an earlier run of the program would have left them, and the dialogs answered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/records/CQLDataPatient.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/Layout.h"
#include "tests/support/Shots.h"

namespace patient_test {

struct Person {
    const char* puid;
    const char* last;
    const char* first;
    int year, month, day;
    int device = 2460;
    const char* serial = "";
    const char* practitioner = "";  // in the first slot
};

class PatientPages : public heron_test::HeronFixture {
protected:
    ~PatientPages() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    void Start() {
        const CString profile = app.GetProfilePath();
        WritePrivateProfileString(u"Display", u"ShowCmd", u"5", profile);
        WritePrivateProfileString(u"Display", u"Width", u"1120", profile);
        WritePrivateProfileString(u"Display", u"Height", u"900", profile);
        WritePrivateProfileString(u"Display", u"XPos", u"0", profile);
        WritePrivateProfileString(u"Display", u"YPos", u"0", profile);
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        driver.Pump();
        SizeMainWindow(*frame);
    }
    PatientMgrView& View() {
        auto* view = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    CHeronMainDoc& Doc() { return *dynamic_cast<CHeronMainDoc*>(View().GetDocument()); }
    // A patient as a previous run left it: the record and its identity in the registry.
    void Write(const Person& p) {
        const CString root = RootText();
        // The registry first: a missing one is rebuilt from the folders, which would list the
        // record without its device.
        CPUIDFinder finder(root);
        finder.Load();
        CQLDataPatient record(CString::FromUtf8(p.puid), root);
        record.m_PatientInfo.m_sLastName = CString::FromUtf8(p.last);
        record.m_PatientInfo.m_sFirstName = CString::FromUtf8(p.first);
        if (p.year) record.m_PatientInfo.m_dtBirthDate = CMyOleDateTime(p.year, p.month, p.day, 0, 0, 0);
        record.m_Physician1.m_sName = CString::FromUtf8(p.practitioner);
        ASSERT_EQ(record.Save(false), 0);
        finder.AddIdentity(CPUIDIdentity(record.m_PatientInfo.m_sLastName, record.m_PatientInfo.m_sFirstName,
                                         record.m_PatientInfo.m_dtBirthDate, CString(), CString::FromUtf8(p.puid),
                                         CString::FromUtf8(p.serial), p.device));
        ASSERT_EQ(finder.Save(), 0);
    }
    // The next confirmation or message dialog is answered; its lines are noted.
    void Answer(int result) {
        driver.OnNextDialog([this, result](CDialog& d) {
            if (auto* c = dynamic_cast<CDlgConfirmation*>(&d))
                asked.push_back(c->GetFirstLine() + u"|" + c->GetSecondLine());
            d.EndDialog(result);
        });
    }
    std::vector<std::string> AskedUtf8() const {
        std::vector<std::string> out;
        for (const CString& s : asked) out.push_back(s.ToUtf8());
        return out;
    }
    static CString T(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
    void Grab(const char* name) { EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(Shot(name)))) << name; }
    // The page shown whole, without a scroll bar, inside the main window at its default size in a
    // window manager's frame.
    void ExpectWholeAtDefaultSize(const char* page) { layout::ExpectWholeAtDefaultSize(*frame, &View(), driver, page); }

    CMainFrame* frame = nullptr;
    std::vector<CString> asked;
};

}  // namespace patient_test
