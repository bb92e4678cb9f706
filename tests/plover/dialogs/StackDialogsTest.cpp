// The two stack dialogs: what each line shows, with and without a valid date, and the texts of
// empty stacks.

#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "plover/dialogs/InfosErrorsDlg.h"
#include "plover/morvane/CBaseData.h"
#include "plover/tern/CTernBaseData.h"
#include "plover/tern/CTernDeviceError.h"
#include "plover/tern/CTernDeviceHHError.h"
#include "plover/tern/CTernDeviceInfo.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// Fills data objects with hand-made device messages and checks the text the two stack dialogs make
// of them. TernData and MorvaneData override the functions of their bases that do not matter here
// with empty ones, so that the inherited stacks can be filled without a device. The Tern dialog
// gets its data in the constructor and shows three list boxes, which Lines reads back. The Morvane
// dialog needs a LoadData call before DoModal; it fills members such as m_ErrorDate and m_Caption,
// which are then shown in fields with fixed ids.
struct TernData : CTernBaseData {
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return 0; }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
};

// The sessions and settings functions do nothing and return null, 0 or -1, so these tests can rely
// only on the inherited info and error stacks.
struct MorvaneData : CBaseData {
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return 0; }
    CPPCSession* GetSession(int) override { return nullptr; }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
    int AddSession(const CBaseSession&) override { return -1; }
    int AddSettings(const CBaseSettings&) override { return -1; }
};

// Returns the entries of a list box from top to bottom. An id that is no list box gives an empty
// vector, which cannot pass for an empty stack, because an empty stack still shows one line of
// text.
std::vector<CString> Lines(const CDialog& d, int id) {
    std::vector<CString> out;
    // The cast gives null both for a missing control and for one of another kind, so one test
    // covers the two.
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(id));
    if (!list) return out;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        out.push_back(text);
    }
    return out;
}

class StackDialogs : public DeviceDialogs {};

TEST_F(StackDialogs, TernListsNumberTheRecordsWithDateAndCode) {
    TernData data;
    // After the code come day, month, two-digit year, hour and minute: 3, 6, 13, 2, 7 is shown as
    // 06/03/2013 02:07, with the month first and single digits padded.
    data.AddInfoToStack(new CTernDeviceInfo(TERN_INFO_MASK_DISCONNECTED, 3, 6, 13, 2, 7), false);
    data.AddInfoToStack(new CTernDeviceInfo(TERN_INFO_MAX_RATE_PROTECTION, 4, 6, 13, 2, 7), false);
    data.AddErrorToStack(new CTernDeviceError(TERN_ERR_BLOWER_FAILURE, 14, 5, 9, 22, 30), false);
    // Hour 0 has to appear as 00:05, and the line gets number 2 because this record was added
    // second.
    data.AddErrorToStack(new CTernDeviceError(TERN_ERR_BLANK_MEMORY, 1, 1, 10, 0, 5), false);
    CTernInfosErrorsDlg dlg(data);
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 394, 293);
        EXPECT_EQ(d.GetWindowTextString(), u"Somnivale CPAP series");
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_INFOS),
                  (std::vector<CString>{u"1    06/03/2013 02:07    Mask disconnected (In 01)",
                                        u"2    06/04/2013 02:07    Max rate protection (In 02)"}));
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_ERRORS),
                  (std::vector<CString>{u"1    05/14/2009 22:30    Blower failure (Er 07)",
                                        u"2    01/01/2010 00:05    Device error blank memory (Er 12)"}));
        // No record was added to this stack, so its list has the text for an empty one although
        // the other two are filled.
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_HH_ERRORS), (std::vector<CString>{u"No error message"}));
        driver.GrabToPng(&d, ShotPath("tern-infos-errors-dialog"));
        // Escape closes the dialog as Cancel does, hence IDCANCEL below.
        driver.Key(&d, VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(StackDialogs, TernEmptyStacksSayThereIsNoMessage) {
    TernData data;
    CTernInfosErrorsDlg dlg(data);
    driver.OnNextDialog([&](CDialog& d) {
        // The info list has its own wording for an empty stack; the two error lists share another.
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_INFOS), (std::vector<CString>{u"No message."}));
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_ERRORS), (std::vector<CString>{u"No error message"}));
        EXPECT_EQ(Lines(d, CTernInfosErrorsDlg::IDC_HH_ERRORS), (std::vector<CString>{u"No error message"}));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(StackDialogs, MorvaneFieldsShowEachStackInItsBlock) {
    MorvaneData data;
    data.AddInfoToStack(CDeviceInfo(INFO_MASK_DISCONNECTED, 3, 6, 13, 2, 7));
    data.AddErrorToStack(CDeviceError(ERR_BLOWER_FAILURE, 14, 5, 9, 22, 30));
    // Day and month are 0, so the date field has to stay empty although year and time are given.
    // The description is still shown.
    data.AddErrorToStack(CDeviceError(ERR_CHECKSUM, 0, 0, 9, 22, 30));  // no date
    data.AddHHErrorToStack(CDeviceHHError(HH_SIGNAL_CORRUPTED, 1, 2, 14, 3, 4));
    InfosErrorsDlg dlg;
    dlg.LoadData(data);
    // The caption is set by LoadData already, before the dialog has a window.
    EXPECT_EQ(dlg.m_Caption, u"Morvane CPAP series");
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 387, 307);
        EXPECT_EQ(d.GetWindowTextString(), u"Morvane CPAP series");
        // A second record equal to the stored one supplies the expected description, so the test
        // does not repeat the wording. For the errors, records with zero dates do the same, since
        // the description does not depend on the date.
        const CDeviceInfo info(INFO_MASK_DISCONNECTED, 3, 6, 13, 2, 7);
        const struct {
            int id;
            CString text;
        } shown[] = {
            {InfosErrorsDlg::kInfoDateIds[0], u"06/03/2013 02:07"},
            {InfosErrorsDlg::kInfoTextIds[0], info.GetDescription(0, 0)},
            {InfosErrorsDlg::kErrorDateIds[0], u"05/14/2009 22:30"},
            {InfosErrorsDlg::kErrorTextIds[0], CDeviceError(ERR_BLOWER_FAILURE, 0, 0, 0, 0, 0).GetDescription(0, 0)},
            {InfosErrorsDlg::kErrorDateIds[1], u""},
            {InfosErrorsDlg::kErrorTextIds[1], CDeviceError(ERR_CHECKSUM, 0, 0, 0, 0, 0).GetDescription(0, 0)},
            {InfosErrorsDlg::kHHErrorDateIds[0], u"02/01/2014 03:04"},
            {InfosErrorsDlg::kHHErrorTextIds[0],
             CDeviceHHError(HH_SIGNAL_CORRUPTED, 0, 0, 0, 0, 0).GetDescription(0, 0)},
            // Lines without a record stay empty.
            {InfosErrorsDlg::kInfoDateIds[1], u""},
            {InfosErrorsDlg::kInfoTextIds[4], u""},
            {InfosErrorsDlg::kHHErrorTextIds[1], u""},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        // The expected description comes from the same function as the shown one, so two empty
        // texts would also match; this rules that out for the info line.
        EXPECT_FALSE(info.GetDescription(0, 0).IsEmpty());
        driver.GrabToPng(&d, ShotPath("infos-errors-dialog"));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(StackDialogs, MorvaneLoadsThroughTheCommonDataPointerOnlyItsOwnPlatformsData) {
    MorvaneData morvane;
    morvane.AddErrorToStack(CDeviceError(ERR_BLOWER_FAILURE, 14, 5, 9, 22, 30));
    TernData tern;
    // The data goes in through the common base pointer. Tern data and null both have to leave date
    // and caption empty, which shows that nothing was loaded.
    const struct {
        const char* name;
        CPPCData* data;
        CString errorDate;
        CString caption;
    } cases[] = {
        {"Morvane data", &morvane, u"05/14/2009 22:30", u"Morvane CPAP series"},
        {"Tern data", &tern, u"", u""},
        {"no data", nullptr, u"", u""},
    };
    for (const auto& c : cases) {
        // A new dialog for each row; otherwise the date from the Morvane row could still be there
        // when the next rows expect an empty one.
        InfosErrorsDlg dlg;
        dlg.LoadData(c.data);
        EXPECT_EQ(dlg.m_ErrorDate[0], c.errorDate) << c.name;
        EXPECT_EQ(dlg.m_Caption, c.caption) << c.name;
    }
}

TEST_F(StackDialogs, MorvaneTakesFiveRecordsAndTheProgramNameWithoutCaption) {
    CArray<CDeviceError> errors;
    // Seven records with days 1 to 7. Slot 4 has to hold day 5, shown as 01/05/2020, so the first
    // five records are taken; the last five would put day 7 there.
    for (int i = 1; i <= 7; ++i) errors.Add(CDeviceError(ERR_CHECKSUM, static_cast<BYTE>(i), 1, 20, 0, 0));
    // Both remain empty: this form of LoadData takes the three stacks as separate arrays, in the
    // order errors, HH errors, infos.
    CArray<CDeviceHHError> hh;
    CArray<CDeviceInfo> infos;
    InfosErrorsDlg dlg;
    dlg.LoadData(errors, hh, infos);
    EXPECT_EQ(dlg.m_ErrorDate[4], u"01/05/2020 00:00");
    // Emptied after LoadData, so that no caption set there is left. With an empty caption the
    // window title has to be the program's own.
    dlg.m_Caption.Empty();
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), platform::ui::ApplicationTitle());
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
