#pragma once
// The contracts of a device screen's programmed settings sets against the module's simulated
// device (instantiated in each module's programmed-sets test): a write that fails half-way leaves
// the device with its previous table and the user told, an area without slots is restarted only
// when the user agrees and slots too short for a set are never read, and the settings form's
// edits are saved first only when the user wants them.
//
// What a module gives:
//
//   struct MySets {
//       using Screen = ...;     // its screen fixture (tests/modules/kit/device/ScreenFixture.h)
//       using Device = ...;     // the simulator's personality
//       using VisuDlg = ...;    // its set dialog
//       using ConfigSet = ...;
//       static std::unique_ptr<Screen> Make(std::function<void(Device&)> prepare);
//       static constexpr const char16_t* kCaption;  // the boxes' caption for that model
//       // The model the area's case runs on, its settings as the form keeps them, then `prepare`.
//       static std::unique_ptr<Screen> MakeArea(std::function<void(Device&)> prepare);
//       static constexpr const char16_t* kAreaCaption;
//       static void FormKept(Device&);  // the device's settings as the form keeps them
//       static void TwoSets(Device&);   // two sets on the device besides those
//       // The set in force, then two sets: the later one first.
//       static std::list<ConfigSet> Edited(const std::list<ConfigSet>& shown);
//       static UINT PressureBar();                 // a bar of the settings form
//       static int FormPressure(Device&);          // the configuration byte that bar moves
//       static constexpr const char16_t* kSaveQuestion;
//       static Texts FormWrites();  // the commands a save of that form sends, once each
//       static std::vector<unsigned> ShortSlots();  // slot sizes too short for a set
//       static constexpr UINT kSetsTemplate;        // the set dialog's template
//   };
// A module may leave out kAreaCaption (then kCaption), MakeArea (then Make on FormKept),
// kSaveQuestion (then "Do you want to save ?") and kSetsTemplate (then its VisuDlg's kTemplateId).

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "tests/modules/kit/device/ScreenFixture.h"

namespace screenkit {

// The erase and set commands sent, by their first five characters.
inline Texts SetCommands(const Texts& sent) {
    Texts out;
    for (const std::string& t : sent)
        if (t.rfind("@o", 0) == 0 || t.rfind("@]", 0) == 0) out.push_back(t.substr(0, 5));
    return out;
}
inline int CountOf(const Texts& sent, const std::string& prefix) {
    int n = 0;
    for (const std::string& t : sent) n += t.rfind(prefix, 0) == 0;
    return n;
}
// The value bytes of each slot as the simulated device holds them.
template <class Screen>
std::vector<std::vector<BYTE>> SetTable(Screen& s) {
    return s.Device([](auto& d) {
        std::vector<std::vector<BYTE>> table(d.setCount, std::vector<BYTE>(d.setSize));
        for (unsigned h = 0; h < d.setCount; ++h)
            for (unsigned i = 0; i < d.setSize; ++i)
                table[h][i] = static_cast<BYTE>(d.memory[d.layout.programmedSets + h * d.setSize + i] & 0xFF);
        return table;
    });
}
// The simulated device's set command with its second halves `first` to `last` (counted from 1)
// unanswered or answered with an error.
template <class Screen>
void SpoilSecondHalves(Screen& s, int first, int last, bool silent = false) {
    auto count = std::make_shared<int>(0);
    const devsim::Handler real = s.sim->HandlerFor(']');
    s.sim->Register(']', [=](devsim::DeviceSimulator& sim, devsim::DeviceState& st, const devsim::Command& c) {
        if (!c.parameters.empty() && c.parameters[0] == 'B' && ++*count >= first && *count <= last)
            return silent ? devsim::Reply{} : devsim::Reply::Error("02");
        return real(sim, st, c);
    });
}

// A module's programmed-sets tests on `Base` (a test base with `driver`): the settings form opened,
// the sets' command, and what the next set dialog was given and the worker's mode while it showed.
template <class Base, class Screen, class VisuDlg>
class SetsTestOf : public Base {
protected:
    using Base::Base;
    using View = std::remove_pointer_t<decltype(std::declval<Screen&>().view)>;

    // The settings form open, as the sets' command needs it.
    static void OpenForm(Screen& s) {
        s.Command(View::ID_SETTINGS);
        ASSERT_NE(s.view->GetSettingsForm(), nullptr);
    }
    static void Sets(Screen& s) { s.Command(View::ID_PROGRAMMED_SETS); }
    static std::vector<std::vector<BYTE>> Table(Screen& s) { return SetTable(s); }
    // The next set dialog: what it was given is kept, then `act` ends it.
    void OnSetDialog(Screen& s, std::function<void(VisuDlg&)> act) {
        this->driver.OnNextDialog([this, &s, act](CDialog& d) {
            auto* visu = dynamic_cast<VisuDlg*>(&d);
            ASSERT_NE(visu, nullptr);
            shown = visu->m_Sets;
            slotCount = visu->m_SlotCount;
            modeWhileShown = s.view->Worker().GetMode();
            act(*visu);
        });
    }

    decltype(std::declval<VisuDlg&>().m_Sets) shown;
    int slotCount = -1;
    int modeWhileShown = -1;
};

// What a module's struct gives, or the usual.
template <class M>
struct SetsModule {
    static CString AreaCaption() {
        if constexpr (requires { M::kAreaCaption; })
            return M::kAreaCaption;
        else
            return M::kCaption;
    }
    static auto MakeArea(std::function<void(typename M::Device&)> prepare) {
        if constexpr (requires { M::MakeArea(prepare); })
            return M::MakeArea(prepare);
        else
            return M::Make([prepare](typename M::Device& d) {
                M::FormKept(d);
                prepare(d);
            });
    }
    static CString SaveQuestion() {
        if constexpr (requires { M::kSaveQuestion; })
            return M::kSaveQuestion;
        else
            return u"Do you want to save ?";
    }
    static UINT SetsTemplate() {
        if constexpr (requires { M::kSetsTemplate; })
            return M::kSetsTemplate;
        else
            return M::VisuDlg::kTemplateId;
    }
};

template <class M>
class ProgrammedSetsContract : public SetsTestOf<ScreenTest, typename M::Screen, typename M::VisuDlg> {
protected:
    using View = typename SetsTestOf<ScreenTest, typename M::Screen, typename M::VisuDlg>::View;

    ProgrammedSetsContract()
        : SetsTestOf<ScreenTest, typename M::Screen, typename M::VisuDlg>(
              "Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n", "heron-programmed-sets-") {}
};

TYPED_TEST_SUITE_P(ProgrammedSetsContract);

TYPED_TEST_P(ProgrammedSetsContract, AWriteFailingHalfWayLeavesThePreviousTableAndSaysSo) {
    using M = TypeParam;
    using View = typename TestFixture::View;
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silence" : "error answer");
        this->driver.ClearBoxes();
        auto s = M::Make(M::TwoSets);
        ASSERT_NE(s->view, nullptr);
        this->OpenForm(*s);
        const auto previous = this->Table(*s);
        // The second set's second half fails; the previous sets are written back whole.
        SpoilSecondHalves(*s, 2, 2, silent);
        this->OnSetDialog(*s, [this](typename M::VisuDlg& d) {
            d.m_Sets = M::Edited(this->shown);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        this->AnswerNextMessage(IDOK);
        s->Sent();
        this->Sets(*s);
        const Texts sent = s->Sent();
        EXPECT_EQ(SetCommands(sent),
                  (Texts{"@o80", "@]A01", "@]B01", "@]A02", "@]B02", "@o80", "@]A01", "@]B01", "@]A02", "@]B02"}))
            << ::testing::PrintToString(sent);
        const auto table = this->Table(*s);
        for (unsigned h = 1; h < table.size(); ++h) EXPECT_EQ(table[h], previous[h]) << h;
        ASSERT_EQ(this->driver.Boxes().size(), 1u);
        EXPECT_EQ(this->driver.Boxes()[0].text,
                  CString(u"The programmed settings sets could not be written: ") +
                      (silent ? u"Timeout error." : u"A value in the command is not correct") +
                      u"\nThe device holds its previous programmed settings sets again.");
        EXPECT_EQ(this->driver.Boxes()[0].caption, CString(M::kCaption));
        EXPECT_EQ(s->frame->taskDevice, 0) << "the link answered the writing back";
        EXPECT_FALSE(s->view->IsDisconnected());
        EXPECT_EQ(s->view->Worker().GetMode(), View::MODE_CONFIGURATION);
    }
}

TYPED_TEST_P(ProgrammedSetsContract, AnAreaWithoutSlotsIsRestartedOnlyWhenTheUserAgreesAndShortSlotsAreRefused) {
    using M = TypeParam;
    using View = typename TestFixture::View;
    auto s = SetsModule<M>::MakeArea([](typename M::Device& d) { d.setCount = 0; });
    ASSERT_NE(s->view, nullptr);
    this->OpenForm(*s);
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        this->driver.ClearBoxes();
        this->AnswerNextMessage(answer);
        s->Sent();
        this->Sets(*s);
        ASSERT_EQ(this->driver.Boxes().size(), 1u);
        EXPECT_EQ(this->driver.Boxes()[0].text,
                  u"Problem with config settings memory area.\nYou must restart this one.");
        EXPECT_EQ(this->driver.Boxes()[0].caption, SetsModule<M>::AreaCaption());
        const Texts sent = s->Sent();
        EXPECT_EQ(SetCommands(sent), answer == IDOK ? Texts{"@o80"} : Texts{})
            << ::testing::PrintToString(sent) << ::testing::PrintToString(this->messages);
        EXPECT_EQ(s->view->Worker().GetMode(), View::MODE_KEEP_ALIVE) << "the worker stays quiet";
    }
    for (UINT d : this->driver.DialogsShown()) EXPECT_NE(d, SetsModule<M>::SetsTemplate());

    // Slots too short for a set's values: nothing is read past them, nothing changed.
    for (const unsigned size : M::ShortSlots()) {
        SCOPED_TRACE(size);
        s->Device([size](typename M::Device& d) {
            d.setCount = 8;
            d.setSize = size;
            return 0;
        });
        this->driver.ClearBoxes();
        s->Sent();
        this->Sets(*s);
        ASSERT_EQ(this->driver.Boxes().size(), 1u);
        EXPECT_GE(this->driver.Boxes()[0].text.Find(u"cannot be read: nothing was changed"), 0);
        const Texts sent = s->Sent();
        EXPECT_EQ(CountOf(sent, "@U"), 0);
        EXPECT_TRUE(SetCommands(sent).empty());
    }
    EXPECT_EQ(s->frame->taskDevice, 0);
}

TYPED_TEST_P(ProgrammedSetsContract, TheFormsEditsAreSavedFirstOnlyWhenTheUserWantsThem) {
    using M = TypeParam;
    auto s = M::Make(M::FormKept);
    ASSERT_NE(s->view, nullptr);
    this->OpenForm(*s);
    auto* form = s->view->GetSettingsForm();
    const int before = s->Device([](typename M::Device& d) { return M::FormPressure(d); });
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        form->SendMessage(
            WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
            reinterpret_cast<LPARAM>(form->GetDlgItem(static_cast<int>(M::PressureBar()))->GetSafeHwnd()));
        this->messages.clear();
        this->AnswerNextMessage(answer);
        this->OnSetDialog(*s, [this](typename M::VisuDlg& d) { this->driver.ClickDlgItem(&d, IDCANCEL); });
        this->shown.clear();
        s->Sent();
        this->Sets(*s);
        ASSERT_EQ(this->messages.size(), 1u);
        EXPECT_GE(this->messages[0].Find(SetsModule<M>::SaveQuestion()), 0) << this->messages[0].ToUtf8();
        const Texts sent = s->Sent();
        for (const std::string& write : M::FormWrites())
            EXPECT_EQ(CountOf(sent, write), answer == IDOK ? 1 : 0) << write;
        EXPECT_EQ(CountOf(sent, "@c"), 0) << "the user configuration is not the sets' to write";
        EXPECT_FALSE(this->shown.empty()) << "the sets are shown either way";
    }
    EXPECT_GT(s->Device([](typename M::Device& d) { return M::FormPressure(d); }), before);
    // Unchanged: nothing asked.
    this->messages.clear();
    this->OnSetDialog(*s, [this](typename M::VisuDlg& d) { this->driver.ClickDlgItem(&d, IDCANCEL); });
    this->Sets(*s);
    EXPECT_TRUE(this->messages.empty());
}

REGISTER_TYPED_TEST_SUITE_P(ProgrammedSetsContract, AWriteFailingHalfWayLeavesThePreviousTableAndSaysSo,
                            AnAreaWithoutSlotsIsRestartedOnlyWhenTheUserAgreesAndShortSlotsAreRefused,
                            TheFormsEditsAreSavedFirstOnlyWhenTheUserWantsThem);

}  // namespace screenkit
