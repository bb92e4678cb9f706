// The bilevel session detail dialog: its values, the settings rows by mode and model, the event
// count and index as the compliance option counts them, the browse buttons' results, and its look
// for a MapleST bilevel night and a Maple CPAP night.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/screens/CTernBilSessionDlg.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/petrel/data/SessionFixtures.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

// Opens the bilevel session detail dialog on sessions built from a stored record and checks its
// control texts, which rows are visible and the value DoModal returns. Night patches the record
// and builds the session, Option writes the ramp option to a temporary profile file, and Run
// queues a handler before the dialog opens, so the checks run inside the modal loop and the click
// ends it. The string table, the resources and the profile file must be in place before Run; SetUp
// sees to that.
HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using petrel::CTernBilSession;
using petrel::CTernBilSessionDlg;
using petrel_test::Bytes;

// Does nothing once the template can be found, so each test may call it. The table and the
// registration are function statics: they outlive the dialogs, and the table is built before the
// registration that refers to it.
void RegisterResources() {
    if (platform::ui::FindDialogTemplate(CTernBilSessionDlg::kTemplate)) return;
    static platform::ResourceTable table("PetrelScreens");
    static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
}

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// The id must name a control of the dialog, since the result of GetDlgItem is used directly.
// IsWindowVisible also answers false while the parent is hidden, so this only tells something
// inside the running dialog.
bool Shown(CWnd& d, int id) {
    return d.GetDlgItem(id)->IsWindowVisible() != FALSE;
}

// The fixture's night (bilevel, 3 minutes), of `model`, CPAP when `cpap` (pressure alter on or
// off), with `minutes` of usage.
CTernBilSession Night(DeviceType model, bool cpap = false, bool alter = false) {
    Bytes b = petrel_test::kStoredSession;
    if (cpap) {
        const BYTE flags = alter ? 0x01 : 0x00;
        // Byte 0x53 moves by the same amount as byte 0x41, modulo 256, so the two stay in step. An
        // old flag byte of 6 replaced by 1 lowers byte 0x53 by 5. This must come before the next
        // line, as it needs the old flag byte.
        b[0x53] = static_cast<BYTE>(b[0x53] - b[0x41] + flags);
        b[0x41] = flags;
    }
    CTernBilSession s(14, b.data(), static_cast<int>(b.size()), nullptr, 0, 0);
    s.GetSessionSettings().SetDeviceType(model);
    return s;
}

class BilevelSessionDetail : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        RegisterResources();
        m_before = GetProfileFile();
        SetProfileFile(CString::FromUtf8(m_file.string()));
        Option(1);
    }
    // The earlier profile file is put back before the temporary one is removed, so the profile
    // does not name a deleted file.
    void TearDown() override {
        SetProfileFile(m_before);
        std::filesystem::remove(m_file);
    }
    void Option(int ramp) {
        // Opening the stream truncates the file, so each call replaces the option; the stream's
        // destructor writes it out before the function returns.
        std::ofstream out(m_file);
        out << "[Compliance]\r\nActionTypeVisuRampe=" << ramp << "\r\n";
    }
    // Runs the dialog on `night`, `check` looking at it, then `button` pressed: the result.
    template <class Check>
    INT_PTR Run(const CTernBilSession& night, Check check, int button = IDOK, const char* shot = nullptr) {
        CTernBilSessionDlg d(night, nullptr);
        // Queued first because DoModal blocks until the dialog ends. The lambda may capture by
        // reference, as it runs before Run returns.
        driver.OnNextDialog([&](CDialog& dlg) {
            check(dlg);
            if (shot) driver.GrabToPng(&dlg, shots::Path(shot));
            driver.ClickDlgItem(&dlg, button);
        });
        return d.DoModal();
    }

    CString m_before;
    // The process id in the name keeps test programs running side by side from sharing the file.
    std::filesystem::path m_file =
        std::filesystem::temp_directory_path() / ("heron-bil-detail-" + std::to_string(::getpid()) + ".ini");
    platform::ui::TestDriver driver;
};

TEST_F(BilevelSessionDetail, AMapleSTNightShowsItsValuesAndEverySettingOfItsModel) {
    const INT_PTR result = Run(
        Night(SOMNIVALE_MAPLEST),
        [&](CDialog& d) {
            EXPECT_EQ(Item(d, 10495), CString(u"Session 14"));
            EXPECT_EQ(Item(d, 5035), CString(u"03/14/2024 - 22:30"));
            EXPECT_EQ(Item(d, 5038), CString(u"0 h 03"));
            EXPECT_EQ(Item(d, 10566), CString(u"0 h 02"));
            EXPECT_EQ(Item(d, 5039), CString(u"1 min"));
            EXPECT_EQ(Item(d, 9087), CString(u"4 min"));
            // 40 % of the cycle against the other 60 % gives 60 / 40 = 1.5.
            EXPECT_EQ(Item(d, 9084), CString(u"40 % (~ 1/1.5)"));
            EXPECT_EQ(Item(d, 10520), CString(u"12 l/min (0.2 l/s)"));
            EXPECT_EQ(Item(d, 10642), CString(u"(including ramp)"));
            EXPECT_EQ(Item(d, 10527), CString(u"6")) << "2 + 1 pauses, 3 + 0 hypopnoeas";
            // 6 events * 60 / 3 minutes = 120.0 an hour.
            EXPECT_EQ(Item(d, 10616), CString(u"120.0")) << "6 events in 3 minutes of use";
            EXPECT_EQ(Item(d, 9065), CString(u"EPAP"));
            EXPECT_TRUE(Shown(d, 9070));
            EXPECT_TRUE(Shown(d, 9078));
            EXPECT_EQ(Item(d, 9070), CString(u"12 bpm"));
            EXPECT_EQ(Item(d, 9068), CString(u"2"));
            EXPECT_EQ(Item(d, 9074), CString(u"5"));
            EXPECT_EQ(Item(d, 9076), CString(u"4"));
            for (int id : {10617, 10529, 10528, 10618, 10530, 10619, 10532, 10620, 10531}) EXPECT_FALSE(Shown(d, id));
        },
        IDOK, "petrel-session-detail-maplest.png");
    EXPECT_EQ(result, IDOK);
}

TEST_F(BilevelSessionDetail, CPAPNightsAndTheMapleHideWhatTheyDoNotUse) {
    const struct {
        const char* name;
        DeviceType model;
        bool cpap, alter;
        // Unused places hold 0, which the loop below skips because 0 is no control of the dialog.
        int hidden[4];
        const char16_t* caption9065;
        // The same control shows a number on a bilevel night and yes or no for the pressure
        // alteration on a CPAP night.
        const char16_t* value9068;
    } cases[] = {
        {"maple bilevel", SOMNIVALE_MAPLE, false, false, {9070, 9078, 0, 0}, u"EPAP", u"2"},
        {"cpap, alter on", SOMNIVALE_MAPLE, true, true, {9069, 9074, 9076, 9078}, u"Prescribed pressure", u"yes"},
        {"cpap, alter off", SOMNIVALE_MAPLEST, true, false, {9066, 9072, 9073, 9070}, u"Prescribed pressure", u"no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(
            Night(c.model, c.cpap, c.alter),
            [&](CDialog& d) {
                for (int id : c.hidden) {
                    if (id != 0) {
                        EXPECT_FALSE(Shown(d, id)) << id;
                    }
                }
                EXPECT_EQ(Item(d, 9065), CString(c.caption9065));
                EXPECT_EQ(Item(d, 9068), CString(c.value9068));
            },
            IDOK, c.cpap && !c.alter ? "petrel-session-detail-cpap.png" : nullptr);
    }
}

TEST_F(BilevelSessionDetail, TheOptionChoosesTheEventCountAndTheButtonsAskForTheNeighbours) {
    const struct {
        int option;
        const char16_t* rampType;
        const char16_t* count;
        int button;
    } cases[] = {{0, u"(excluding ramp)", nullptr, CTernBilSessionDlg::kPrevious},
                 {2, u"Detected events", u"0", CTernBilSessionDlg::kNext}};
    const CTernBilSession night = Night(SOMNIVALE_MAPLEST);
    for (const auto& c : cases) {
        // Rewritten before Run constructs and opens the dialog, so each round sees its own option.
        Option(c.option);
        const INT_PTR result = Run(
            night,
            [&](CDialog& d) {
                EXPECT_EQ(Item(d, 10642), CString(c.rampType));
                // A null count means that the expected number comes from the session itself;
                // option 2 expects a literal 0 for the same night.
                const CString expected = c.count ? CString(c.count) : [&] {
                    CString t;
                    t.Format(u"%d", static_cast<int>(night.GetAHNumber_HR()));
                    return t;
                }();
                EXPECT_EQ(Item(d, 10527), expected);
            },
            c.button);
        // The browse buttons end the dialog with their own ids, so the caller learns from DoModal
        // which neighbour to open.
        EXPECT_EQ(result, c.button) << c.option;
    }
    // A default session has no time to divide by, so the index has to be 0 rather than a quotient.
    EXPECT_DOUBLE_EQ(CTernBilSessionDlg::EventIndex(CTernBilSession(), 1), 0.0) << "no use: index 0";
}

}  // namespace
