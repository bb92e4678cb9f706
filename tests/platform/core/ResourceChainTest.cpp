/*
 * Checks in what order a ResourceChain asks its modules for a text or a block of data, and which
 * module it names as the holder. The tests build small in-memory tables whose ids overlap on
 * purpose, register them and compare the winner. A ResourceScope changes the order by putting one
 * module's own tables ahead of the libraries. The last tests use the process-wide chain, which the
 * CString and platform loading functions read, and switch its current module while other threads
 * load texts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScope.h"

using platform::ResourceChain;
using platform::ResourceModule;
using platform::ResourceTable;
using platform::ResourceType;

namespace {

// Three modules holding text 2028 in different ways, plus a library that holds nothing of it.
struct Modules {
    ResourceTable program{"Heron"};
    ResourceTable pack{"MarlinFRA.lang"};
    ResourceTable common{"Common"};
    ResourceTable plover{"Plover"};
    Modules() {
        program.AddString(2028, u"Home");
        program.AddString(2029, u"Back");
        program.AddString(2030, u"Configuration");
        pack.AddString(2028, u"Accueil");
        // The empty text must not hide the program's "Back" while the pack is current.
        pack.AddString(2029, u"");  // an empty text counts as absent
        common.AddString(2030, u"Common's");
        plover.AddString(2030, u"Plover's");
        plover.AddString(2031, u"Plover's");
        // Both this library's data and the dialogs below are looked up by type and id together, so
        // equal ids of different types do not meet.
        common.AddData(ResourceType::Bitmap, 6101, {0x42, 0x4D});
        plover.AddData(ResourceType::Dialog, 10187, {1});
        pack.AddData(ResourceType::Dialog, 10187, {2});
    }
};

}  // namespace

TEST(ResourceChain, FirstNonEmptyTextInChainOrderWins) {
    struct Case {
        const char* name;
        bool packCurrent;  // else the current module is the program's
        bool noCurrent;    // no current module at all (a language module that did not load)
        UINT id;
        const char16_t* text;  // nullptr: no module holds it
        const char* holder;
    };
    // The current module is asked first, then the libraries in order of registration, then the
    // program. Text 2030 shows it: with the pack current, which lacks it, "Common's" wins although
    // the program holds the text too; with the program current it is "Configuration". Without a
    // current module the program moves to the front.
    const Case cases[] = {
        {"current program", false, false, 2028, u"Home", "Heron"},
        {"current pack", true, false, 2028, u"Accueil", "MarlinFRA.lang"},
        {"empty in pack, program behind", true, false, 2029, u"Back", "Heron"},
        {"libraries before program fallback", true, false, 2030, u"Common's", "Common"},
        {"program current before libraries", false, false, 2030, u"Configuration", "Heron"},
        {"library order", false, false, 2031, u"Plover's", "Plover"},
        {"no current: program first", false, true, 2028, u"Home", "Heron"},
        {"no current: then libraries", false, true, 2031, u"Plover's", "Plover"},
        {"nobody holds it", true, false, 2999, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Modules m;
        // The chain is given the addresses of the tables, so they are declared before it and
        // outlive it.
        ResourceChain chain;
        chain.SetProgram(&m.program);
        chain.Register(&m.common);
        chain.Register(&m.plover);
        chain.SetCurrent(c.noCurrent     ? nullptr
                         : c.packCurrent ? &m.pack
                                         : static_cast<const ResourceModule*>(&m.program));
        // Starts as null, so a miss can be checked to leave no holder behind.
        const ResourceModule* holder = nullptr;
        const auto* text = chain.FindString(c.id, &holder);
        // LoadString gives an optional copy where FindString gives a pointer; both must agree on
        // hit and miss.
        const auto copy = chain.LoadString(c.id);
        if (!c.text) {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(holder, nullptr);
            EXPECT_FALSE(copy.has_value());
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, c.text);
        EXPECT_STREQ(holder->Name(), c.holder);
        EXPECT_EQ(copy, std::u16string(c.text));
    }
}

TEST(ResourceChain, DataIsFoundByTypeAndIdAndReportsItsHolder) {
    Modules m;
    ResourceChain chain;
    chain.SetProgram(&m.program);
    chain.Register(&m.common);
    chain.Register(&m.plover);
    chain.SetCurrent(&m.program);

    // The module that holds bitmap 6101: the one other bitmaps of the set are loaded from.
    const ResourceModule* holder = chain.FindHolder(ResourceType::Bitmap, 6101);
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->Name(), "Common");
    EXPECT_EQ(chain.FindHolder(ResourceType::Dialog, 6101), nullptr);  // same id, other type
    EXPECT_STREQ(chain.FindHolder(ResourceType::String, 2031)->Name(), "Plover");

    // A template the library holds; the language pack's copy wins once the pack is current.
    EXPECT_EQ(chain.LoadData(ResourceType::Dialog, 10187), std::vector<BYTE>{1});
    // Making the pack current is enough to put it first; it needs no registration.
    chain.SetCurrent(&m.pack);
    EXPECT_EQ(*chain.FindData(ResourceType::Dialog, 10187, &holder), std::vector<BYTE>{2});
    EXPECT_STREQ(holder->Name(), "MarlinFRA.lang");
    EXPECT_FALSE(chain.LoadData(ResourceType::Icon, 10187).has_value());
}

TEST(ResourceChain, RegistrationIsOnceAndUnregisteringTheCurrentModuleClearsIt) {
    Modules m;
    ResourceChain chain;
    chain.Register(&m.plover);
    chain.Register(&m.common);
    // Had this moved the library to the end, Common would answer for 2030 below.
    chain.Register(&m.plover);  // a second registration keeps the first place
    const ResourceModule* holder = nullptr;
    chain.FindString(2030, &holder);
    EXPECT_STREQ(holder->Name(), "Plover");

    chain.SetCurrent(&m.pack);
    // The pack was never registered, only made current; Unregister must still clear it, or the
    // chain would go on asking a module that is being removed.
    chain.Unregister(&m.pack);
    EXPECT_EQ(chain.Current(), nullptr);
    chain.Unregister(&m.plover);
    chain.FindString(2030, &holder);
    EXPECT_STREQ(holder->Name(), "Common");
}

TEST(ResourceChain, AModulesTablesAnswerInItsScopeAndNoOtherModules) {
    Modules m;
    ResourceTable gannet{"Gannet"}, petrel{"Petrel"};
    gannet.AddString(2031, u"Gannet's");  // Plover holds 2031 too
    gannet.AddString(10027, u"Gannet's");
    petrel.AddString(10027, u"Petrel's");
    petrel.AddString(10028, u"Petrel's");
    m.pack.AddString(10027, u"Pack's");  // a translation of a module's text wins
    ResourceChain chain;
    chain.SetProgram(&m.program);
    chain.Register(&m.common);
    // The second argument ties the table to a scope name. Tables registered without one are the
    // libraries.
    chain.Register(&gannet, "gannet");
    chain.Register(&petrel, "petrel");
    chain.Register(&m.plover);
    // Inside a scope the order is the current module, the scope's own tables, then the libraries,
    // and never another scope's tables. So 10028 is not found in "gannet", though Petrel holds it.
    // Outside a scope the named modules come after the libraries, the latest registered first,
    // which is why 10027 gives "Petrel" and not "Gannet".
    const struct {
        const char* scope;  // nullptr: the program's own code
        bool pack;
        UINT id;
        const char* holder;  // nullptr: not found
    } cases[] = {
        {"gannet", false, 10027, "Gannet"},
        {"petrel", false, 10027, "Petrel"},
        {"gannet", false, 10028, nullptr},  // never another module's
        {"gannet", false, 2031, "Gannet"},  // its own before the libraries
        {"petrel", false, 2031, "Plover"},
        {"gannet", false, 2030, "Heron"},  // the current module first (none: the program)
        {"gannet", true, 10027, "MarlinFRA.lang"},
        {"osprey", false, 10027, nullptr},  // a module without tables
        {nullptr, false, 2031, "Plover"},   // outside: libraries first,
        {nullptr, false, 10027, "Petrel"},  // then the modules, the latest first
        {nullptr, false, 10028, "Petrel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scope ? c.scope : "program") + " " + std::to_string(c.id));
        chain.SetCurrent(c.pack ? &m.pack : nullptr);
        // Holds until the end of this pass of the loop, so each case looks up under its own scope.
        const platform::ResourceScope scope(c.scope);
        const ResourceModule* holder = nullptr;
        chain.FindString(c.id, &holder);
        if (c.holder) {
            ASSERT_NE(holder, nullptr);
            EXPECT_STREQ(holder->Name(), c.holder);
        } else {
            // The text after << is evaluated only if the check fails, and holder is not null then.
            EXPECT_EQ(holder, nullptr) << holder->Name();
        }
    }
    // Once its table is unregistered, the name alone finds nothing, even inside its own scope.
    chain.Unregister(&petrel);
    const platform::ResourceScope scope("petrel");
    EXPECT_EQ(chain.FindString(10028), nullptr);
}

// Points the process-wide chain at tables owned by the fixture. TearDown has to take both pointers
// out again, because the chain outlives the tables and a later test would otherwise read freed
// memory.
class ProcessChain : public ::testing::Test {
protected:
    void SetUp() override {
        auto& chain = ResourceChain::Instance();
        chain.SetProgram(&m.program);
        chain.SetCurrent(&m.program);
    }
    void TearDown() override {
        auto& chain = ResourceChain::Instance();
        chain.SetCurrent(nullptr);
        chain.SetProgram(nullptr);
    }
    Modules m;
};

TEST_F(ProcessChain, AMissingTextLeavesAStringAsItWasAndGivesAPlainLoadNothing) {
    CString s(u"before");
    EXPECT_FALSE(s.LoadString(2999));
    EXPECT_EQ(s, u"before");
    EXPECT_TRUE(s.LoadString(2028));
    EXPECT_EQ(s, u"Home");
    // Repeated after a successful load, so the string now holds a loaded text; a miss must leave
    // that in place as well.
    EXPECT_FALSE(s.LoadString(2999));
    EXPECT_EQ(s, u"Home");

    // This form has no earlier value to keep, so a missing text comes back as an empty string.
    EXPECT_EQ(platform::LoadStringOrEmpty(2999), u"");
    EXPECT_EQ(platform::LoadStringOrEmpty(2028), u"Home");

    std::u16string caption = u"Caption";
    EXPECT_FALSE(platform::LoadStringFromChain(2999, caption));
    EXPECT_EQ(caption, u"Caption");
}

TEST_F(ProcessChain, WorkersReadWhileTheLanguageChanges) {
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                std::u16string text;
                // Both modules hold 2028, so at each moment the right answer is one of these two
                // texts. A failed load or anything else means that a reader met the switch
                // halfway.
                if (!platform::LoadStringFromChain(2028, text) || (text != u"Home" && text != u"Accueil")) ++bad;
            }
        });
    }
    auto& chain = ResourceChain::Instance();
    // Odd passes select the pack and even ones the program. The tables themselves do not change;
    // only the chain's choice of the current one does.
    for (int i = 0; i < 2000; ++i) chain.SetCurrent(i % 2 ? static_cast<const ResourceModule*>(&m.pack) : &m.program);
    // Must come before the joins, since the readers loop until they see it.
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(bad.load(), 0);
}
