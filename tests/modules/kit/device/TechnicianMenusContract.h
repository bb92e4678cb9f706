#pragma once
// The technician menus of a Morvane device screen (the kit's TechnicianMenus) as the user drives
// them against the simulated device, run from each module's own test with its screen: the way
// into each menu and its options, and what every such screen does alike there: the service word
// in any case and nothing without it, a setup and a shipping preparation that ask everything
// first and leave the device untouched when cancelled at any of their dialogs, the console's
// answer and refusals, the memory file read and nothing sent, a link failure told once with no
// menu over the disconnected screen. `Base` is the module's screen test.

#include <QImage>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "tests/modules/kit/device/ScreenFixture.h"
#include "tests/support/Shots.h"

namespace menukit {

using screenkit::Texts;

inline long IndexOf(const Texts& sent, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

// Whether `steps` were sent in this order (each a prefix), other commands between them.
inline ::testing::AssertionResult InOrder(const Texts& sent, std::initializer_list<const char*> steps) {
    long at = 0;
    for (const char* step : steps) {
        const long next = IndexOf(sent, step, at);
        if (next < 0)
            return ::testing::AssertionFailure()
                   << step << " missing after " << at << " in " << ::testing::PrintToString(sent);
        at = next + 1;
    }
    return ::testing::AssertionSuccess();
}

// None of `commands` was sent.
inline ::testing::AssertionResult NoneSent(const Texts& sent, std::initializer_list<const char*> commands) {
    for (const char* c : commands)
        if (IndexOf(sent, c) >= 0)
            return ::testing::AssertionFailure() << c << " in " << ::testing::PrintToString(sent);
    return ::testing::AssertionSuccess();
}

// One hidden option as the user runs it: how its own dialog ends (0: it has none), the commands
// it sends in this order, whether the menu comes back, the dialog it shows (0: none), commands it
// must not send.
struct OptionCase {
    int option;
    int end;
    std::vector<const char*> sent;
    bool menuAgain;
    UINT dialog;
    std::vector<const char*> unsent = {};
};

// `S` is the module's screen (screenkit::ScreenOf, made with its default model).
template <class Base, class S>
class MenusTest : public Base {
protected:
    static constexpr int kPasswordBox = 6036;
    // A worker mode with no cycle of its own: what the simulator receives is the handlers' alone.
    static constexpr int kQuietMode = 99;
    static constexpr int kServiceRadios[] = {13369, 13373, 13372, 13370};
    static constexpr UINT kServiceMenu = 1116;
    static constexpr UINT kHiddenOptions = 1117;

    void Quiet(S& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(kQuietMode);
        s.Sent();
    }
    void TypeWord(const CString& word, int button = IDOK) {
        this->driver.OnNextDialog([this, word, button](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            this->driver.ClickDlgItem(&d, button);
        });
    }
    // The service word, the warning, then `option`.
    void OpenService(int option) {
        TypeWord(u"Quillet");
        this->AnswerNextMessage(IDOK);
        Choose(kServiceRadios[option]);
    }
    // The hidden word (its box answered by the default answer), then `option`.
    void OpenHidden(int option, const CString& word = u"mARZIPAN") {
        TypeWord(word);
        ChooseHidden(option);
    }
    void ChooseHidden(int option) { Choose(CDlgHiddenOptions::IDC_FIRST_OPTION + option); }
    void CloseMenu(const char* shot = nullptr) {
        this->driver.OnNextDialog([this, shot](CDialog& d) {
            if (shot) shots::Save(this->driver.Grab(&d), shot);
            this->driver.ClickDlgItem(&d, IDCANCEL);
        });
    }
    // The next one-line edit: its proposed text kept, then `text` typed (empty: kept) and `button`.
    void AnswerEdit(int button, CString* proposed = nullptr, const CString& text = CString()) {
        this->driver.OnNextDialog([this, button, proposed, text](CDialog& d) {
            auto& edit = dynamic_cast<CDlgEdit&>(d);
            if (proposed) *proposed = edit.m_text;
            if (!text.IsEmpty()) edit.m_edit.SetWindowText(text);
            this->driver.ClickDlgItem(&d, button);
        });
    }
    // The serial number and hour counter dialog answered with `serial`, `hours` and `button`;
    // what it showed kept.
    void AnswerSerial(int button, const CString& serial = CString(), UINT hours = 0, CString* shownSerial = nullptr,
                      UINT* shownHours = nullptr) {
        this->driver.OnNextDialog([=](CDialog& d) {
            auto& dialog = dynamic_cast<CDlgSNandCounterChange&>(d);
            if (shownSerial) *shownSerial = dialog.m_SerialNumber;
            if (shownHours) *shownHours = dialog.m_HourCounter;
            dialog.m_SerialNumber = serial;
            dialog.m_HourCounter = hours;
            d.EndDialog(button);
        });
    }
    size_t Shown(UINT id) const {
        size_t n = 0;
        for (UINT shown : this->driver.DialogsShown()) n += shown == id;
        return n;
    }

    // The service word in any case opens the menu after its warning; any other word, and an
    // empty one, shows nothing more and sends nothing. The menu is grabbed as `shot`.
    void ExpectServiceWordInAnyCase(S& s, const char* shot) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        const struct {
            const char16_t* word;
            bool opens;
        } cases[] = {{u"QUILLET", true}, {u"quilleT", true}, {u"quillez", false}, {u"quillet ", false}, {u"", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(CString(c.word).ToUtf8());
            const size_t before = Shown(CBDDSAV::kTemplate);
            this->messages.clear();
            TypeWord(c.word);
            if (c.opens) {
                this->AnswerNextMessage(IDOK);
                CloseMenu(shot);
            }
            s.Command(kServiceMenu);
            EXPECT_EQ(Shown(CBDDSAV::kTemplate), before + (c.opens ? 1 : 0));
            EXPECT_EQ(this->messages.size(), c.opens ? 1u : 0u) << "a wrong word says nothing";
            EXPECT_TRUE(this->driver.Boxes().empty());
        }
        EXPECT_TRUE(s.Sent().empty());
    }

    // The setup (service option 3) cancelled at its warning, its clock or its reference writes
    // nothing and says nothing; run to its end it proposes `proposal` for the data's serial
    // number, sends `steps` in order and says so under `caption`.
    void ExpectSetupAsksFirst(S& s, const CString& serial, const CString& proposal,
                              std::initializer_list<const char*> steps, const CString& caption) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        s.view->GetData().SetSerialNumber(serial);
        // 0 the warning, 1 the clock, 2 the reference; 3 none.
        for (int cancelAt = 0; cancelAt <= 3; ++cancelAt) {
            SCOPED_TRACE(cancelAt);
            s.Sent();
            this->driver.ClearBoxes();
            OpenService(CBDDSAV::kDeviceSetup);
            this->AnswerNextMessage(cancelAt == 0 ? IDCANCEL : IDOK);
            CString proposed;
            if (cancelAt >= 1) this->EndNextDialog(cancelAt == 1 ? IDCANCEL : IDOK);
            if (cancelAt >= 2) AnswerEdit(cancelAt == 2 ? IDCANCEL : IDOK, &proposed);
            CloseMenu();
            s.Command(kServiceMenu);
            const Texts sent = s.Sent();
            if (cancelAt < 3) {
                EXPECT_TRUE(NoneSent(sent, {"@#", "@o", "@a", "@R", "@S", "@c"}));
                EXPECT_FALSE(this->HasBox(u"The setup is finished"));
            } else {
                EXPECT_EQ(proposed, proposal);
                EXPECT_TRUE(InOrder(sent, steps));
                ASSERT_TRUE(this->HasBox(u"The setup is finished"));
                EXPECT_EQ(this->driver.Boxes().back().caption, caption);
            }
            EXPECT_FALSE(s.view->IsDisconnected());
        }
    }

    // The preparation (hidden option 0) cancelled at its question, its clock, its inventory
    // number or its reference writes nothing; a serial number left unchanged is no Cancel. Run to
    // its end with the serial number `serial` chosen, it proposes `proposal`, sends `steps` in
    // order and says the setup is finished.
    void ExpectShippingAsksFirst(S& s, const CString& serial, const CString& proposal,
                                 std::initializer_list<const char*> steps) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        // 0 the question, 1 the clock, 2 the serial number, 3 the inventory number, 4 the
        // reference; 5 none.
        for (int cancelAt = 0; cancelAt <= 5; ++cancelAt) {
            SCOPED_TRACE(cancelAt);
            s.Sent();
            this->driver.ClearBoxes();
            OpenHidden(0);
            this->driver.QueueBoxAnswer(IDOK);  // the unlock box
            this->driver.QueueBoxAnswer(cancelAt == 0 ? IDCANCEL : IDOK);
            CString inventory, reference;
            if (cancelAt >= 1) this->EndNextDialog(cancelAt == 1 ? IDCANCEL : IDOK);
            if (cancelAt >= 2) {
                AnswerSerial(cancelAt == 2 ? IDCANCEL : IDOK, serial, 1500);
                if (cancelAt > 2) this->AnswerNextMessage(IDOK);
            }
            if (cancelAt >= 3) AnswerEdit(cancelAt == 3 ? IDCANCEL : IDOK, &inventory);
            if (cancelAt >= 4) AnswerEdit(cancelAt == 4 ? IDCANCEL : IDOK, &reference);
            CloseMenu();
            s.Command(kHiddenOptions);
            const Texts sent = s.Sent();
            if (cancelAt != 2 && cancelAt < 5) {
                EXPECT_TRUE(NoneSent(sent, {"@#", "@o", "@a", "@*", "@-", "@R", "@S", "@c"}));
                EXPECT_FALSE(this->HasBox(u"The setup is finished"));
            }
            if (cancelAt == 5) {
                EXPECT_EQ(inventory, CString(u"0000000000"));
                EXPECT_EQ(reference, proposal) << "from the serial number just chosen";
                EXPECT_TRUE(InOrder(sent, steps));
                EXPECT_TRUE(this->HasBox(u"The setup is finished"));
            }
            EXPECT_FALSE(s.view->IsDisconnected());
        }
    }

    // The console (hidden option 5): a command sent as typed and its answer shown; one without
    // "@" refused under `caption`, one that does not fit the frame buffer refused by the edit;
    // neither sends anything.
    void ExpectConsole(S& s, const CString& caption) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        const std::string tooLong = "@" + std::string(99, 'i');
        const struct {
            CString typed;
            const char16_t* refusal;
            bool captioned;
        } cases[] = {{u"@i", nullptr, false},
                     {u"i", u"Incorrect format !", true},
                     {CString::FromUtf8(tooLong), u"Please enter no more than 99 characters.", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.ToUtf8());
            this->driver.ClearBoxes();
            OpenHidden(5);
            AnswerEdit(IDOK, nullptr, c.typed);
            CloseMenu();
            s.Command(kHiddenOptions);
            ASSERT_EQ(this->driver.Boxes().size(), 2u);
            const auto& box = this->driver.Boxes()[1];
            if (!c.refusal) {
                EXPECT_EQ(s.Sent(), Texts{"@i"});
                EXPECT_EQ(box.text.Left(4), CString(u" 40 ")) << "the answer's \"@\" in hexadecimal";
                EXPECT_GE(box.text.Find(u"  @i"), 0) << box.text.ToUtf8();
            } else {
                EXPECT_TRUE(s.Sent().empty());
                EXPECT_EQ(box.text, CString(c.refusal));
                if (c.captioned) {
                    EXPECT_EQ(box.caption, caption);
                }
            }
        }
    }

    // Each of `cases` on a screen of its own.
    void ExpectHiddenOptions(const std::vector<OptionCase>& cases) {
        for (const OptionCase& c : cases) {
            SCOPED_TRACE(c.option);
            S s;
            ASSERT_NE(s.view, nullptr);
            Quiet(s);
            OpenHidden(c.option);
            if (c.end != 0) this->EndNextDialog(c.end);
            if (c.menuAgain) CloseMenu();
            const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
            const size_t dialogs = c.dialog != 0 ? Shown(c.dialog) : 0;
            s.Command(kHiddenOptions);
            EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + (c.menuAgain ? 2 : 1));
            if (c.dialog != 0) {
                EXPECT_EQ(Shown(c.dialog), dialogs + 1);
            }
            const Texts sent = s.Sent();
            long at = 0;
            for (const char* step : c.sent) {
                const long next = IndexOf(sent, step, at);
                EXPECT_GE(next, 0) << step << " " << ::testing::PrintToString(sent);
                if (next >= 0) at = next + 1;
            }
            for (const char* c : c.unsent) EXPECT_EQ(IndexOf(sent, c), -1) << c;
            EXPECT_FALSE(s.view->IsDisconnected());
        }
    }

    // The motor dialog (hidden option 7, `Dialog`) after both sensor types are read: the menu
    // back after it unless it lost the device, which disconnects the screen.
    template <class Dialog>
    void ExpectMotorDialog() {
        for (const int end : {IDOK, Dialog::kLostDevice}) {
            SCOPED_TRACE(end);
            S s;
            ASSERT_NE(s.view, nullptr);
            Quiet(s);
            const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
            OpenHidden(7);
            bool motor = false;
            this->driver.OnNextDialog([&](CDialog& d) {
                motor = dynamic_cast<Dialog*>(&d) != nullptr;
                d.EndDialog(end);
            });
            if (end == IDOK) CloseMenu();
            s.Command(kHiddenOptions);
            EXPECT_TRUE(motor);
            EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + (end == IDOK ? 2 : 1));
            EXPECT_EQ(s.view->IsDisconnected(), end != IDOK);
            EXPECT_TRUE(InOrder(s.Sent(), {"@}", "@}"})) << "both sensor types read first";
        }
    }

    // The calibration (service option 1, `Dialog`) opened with the worker parked, after "@B",
    // which gives the reference, 3.3 V, 5 V, battery, 1.5 V and bus voltages in this order (the
    // simulator's 2500, 3300, 5000, 12000, 1500 and 24000 mV): each under its own label. The
    // dialog is grabbed as `shot`.
    template <class Dialog>
    void ExpectVoltagesUnderTheirLabels(S& s, const char* shot) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        OpenService(CBDDSAV::kCalibrations);
        std::vector<CString> lines;
        bool parked = false;
        this->driver.OnNextDialog([&](CDialog& d) {
            for (const CString& line : dynamic_cast<Dialog&>(d).m_Voltage) lines.push_back(line);
            parked = !s.view->Worker().IsRunning();
            shots::Save(this->driver.Grab(&d), shot);
            d.EndDialog(IDCANCEL);
        });
        CloseMenu();
        s.Command(kServiceMenu);
        const std::vector<CString> expected = {u"Vref  :\t2.50V",  u"3V3   :\t3.30V", u"5V    :\t5.00V",
                                               u"ExtBAT:\t12.00V", u"Ref1V5:\t1.50V", u"VBUS  :\t24.00V"};
        EXPECT_EQ(lines, expected);
        EXPECT_TRUE(parked) << "the worker parked while the dialog talks to the device";
        const Texts sent = s.Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "@B") << "read before the dialog opens";
        EXPECT_FALSE(s.view->IsDisconnected());
    }

    // The text of the last-settings box (hidden option 8).
    CString LastSettingsText(S& s) {
        if (!s.view) return CString();
        Quiet(s);
        OpenHidden(8);
        CloseMenu();
        s.Command(kHiddenOptions);
        if (this->driver.Boxes().size() != 2u) {
            ADD_FAILURE() << "the unlock box and the list, not " << this->driver.Boxes().size() << " boxes";
            return CString();
        }
        return this->driver.Boxes()[1].text;
    }

    // The memory file (hidden option 9): the chosen file read through and said so, with nothing
    // sent but the memory description.
    void ExpectMemoryFileRead(S& s) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        namespace fs = std::filesystem;
        const auto path = fs::temp_directory_path() / ("menus-ram-" + std::to_string(::getpid()) + ".RAM");
        std::ofstream(path, std::ios::binary) << std::string(300, 'x');
        OpenHidden(9);
        this->driver.QueueFileAnswer(CString::FromUtf8(path.string()));
        CloseMenu();
        s.Command(kHiddenOptions);
        fs::remove(path);
        ASSERT_EQ(this->driver.Boxes().size(), 2u);
        const CString text = this->driver.Boxes()[1].text;
        EXPECT_GE(text.Find(u"300 bytes read"), 0) << text.ToUtf8();
        EXPECT_GE(text.Find(u"Nothing was written to the device."), 0);
        EXPECT_EQ(s.Sent(), Texts{"@Y"});
    }

    // A link failure in the hidden `option`, whose command `letter` the device leaves unanswered:
    // told once, the screen disconnected, no menu shown again.
    void ExpectFailureToldOnce(S& s, int option, char letter) {
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        s.sim->Register(letter, [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
            return devsim::Reply{};
        });
        const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
        OpenHidden(option);
        s.Command(kHiddenOptions);
        EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + 1);
        ASSERT_EQ(this->driver.Boxes().size(), 2u);
        EXPECT_EQ(this->driver.Boxes()[1].text, CString(u"Timeout error."));
        EXPECT_TRUE(s.view->IsDisconnected());
    }

private:
    void Choose(int radio) {
        this->driver.OnNextDialog([this, radio](CDialog& d) {
            this->driver.ClickDlgItem(&d, radio);
            this->driver.ClickDlgItem(&d, IDOK);
        });
    }
};

}  // namespace menukit
