// The resource scripts the build embeds in Common, Plover and the program: all of them load, and
// every template and menu in them is one the UI layer can build.

#include <gtest/gtest.h>

#include <string>

#include "common/base/CommonLibrary.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/resources/PloverLibrary.h"

namespace {

// Walks the embedded resource tables of Common and Plover, feeds each dialog script to the
// template parser and each menu script to the menu builder, and reports the parser's own error
// text on failure. A second test goes the other way and asks for known numbers through the lookup
// functions. Both register the program's string table first.
TEST(LibraryResources, EveryEmbeddedScriptLoadsAndEveryTemplateAndMenuParses) {
    heron::RegisterStringTable();
    for (const std::string& failure : platform::EmbeddedResourceFailures()) ADD_FAILURE() << failure;

    int dialogs = 0;
    int menus = 0;
    for (const platform::ResourceTable* table : {&common::CommonResources(), &plover::PloverResources()}) {
        for (const auto& [key, bytes] : table->Data()) {
            const auto& [type, id] = key;
            SCOPED_TRACE(std::string(table->Name()) + " " + std::to_string(id));
            // A view over the table's own bytes: nothing is copied, and the length comes from the
            // array, so no terminating zero is needed.
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (type == platform::ResourceType::Dialog) {
                std::string error;
                EXPECT_TRUE(platform::ui::DialogTemplate::Parse(text, &error)) << error;
                ++dialogs;
            } else if (type == platform::ResourceType::Menu) {
                // A fresh table per menu keeps one script's result from meeting an id added by
                // another.
                platform::ResourceTable one("menu");
                std::string error;
                EXPECT_TRUE(platform::ui::AddMenuResource(one, id, text, &error)) << error;
                ++menus;
            }
        }
    }
    // Without these lower bounds the loop would also pass on empty tables, having parsed nothing.
    EXPECT_GE(dialogs, 10);  // Common's eight, Plover's patient dialogs
    EXPECT_GE(menus, 1);
}

TEST(LibraryResources, TemplatesAndMenusAreFoundByNumberThroughTheChain) {
    heron::RegisterStringTable();
    const auto patient = platform::ui::FindDialogTemplate(13421);
    ASSERT_TRUE(patient);
    ASSERT_NE(patient->Find(13422), nullptr);
    EXPECT_EQ(patient->Find(13426)->text, u"Patient information");
    const auto about = platform::ui::FindDialogTemplate(6080, GetGraphicsHINSTANCE());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->caption, u"About");
    EXPECT_FALSE(about->Find(6084)->style & WS_VISIBLE);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(6112));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemID(0), 6113u);
}

}  // namespace
