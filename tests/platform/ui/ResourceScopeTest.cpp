// Windows and resource scopes: a window handles its messages in the scope it was made in, or in
// its module's when its class is a module's, whoever sends them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CWnd.h"
#include "tests/support/TestDriver.h"

namespace {

constexpr UINT UM_WHERE = WM_USER + 0x31;

class Probe : public CWnd {
public:
    Probe() { MapMessage(UM_WHERE, &Probe::OnWhere); }
    LRESULT OnWhere(WPARAM, LPARAM) {
        seen = platform::CurrentResourceScope();
        return 0;
    }
    BOOL Make() { return CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0); }
    const char* seen = "unset";
};

// A class of a module, as IMPLEMENT_DYNAMIC registers it in the module's sources.
class ModuleProbe : public Probe {
public:
    static const CRuntimeClass classModuleProbe;
    const CRuntimeClass* GetRuntimeClass() const override { return &classModuleProbe; }
};
const CRuntimeClass ModuleProbe::classModuleProbe = {"ModuleProbe", 0xFFFF, nullptr, RUNTIME_CLASS(CWnd)};
const CRuntimeClassRegistration g_moduleProbe(&ModuleProbe::classModuleProbe, "osprey");

TEST(ResourceScope, AWindowHandlesItsMessagesInItsOwnScopeWhoeverSendsThem) {
    platform::ui::TestDriver driver;
    Probe program;
    ASSERT_TRUE(program.Make());
    Probe made;
    {
        const platform::ResourceScope scope("gannet");
        ASSERT_TRUE(made.Make());
    }
    ModuleProbe view;
    ASSERT_TRUE(view.Make());
    const struct {
        const char* name;
        Probe& window;
        const char* sender;
        const char* seen;
    } cases[] = {
        {"made in a module, sent from the program", made, nullptr, "gannet"},
        {"made in a module, sent from another", made, "petrel", "gannet"},
        {"the program's, sent from a module", program, "petrel", nullptr},
        {"a module's class made by the program", view, nullptr, "osprey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ResourceScope sender(c.sender);
        c.window.SendMessage(UM_WHERE);
        EXPECT_EQ(c.window.seen, platform::ModuleScopeName(c.seen));
        EXPECT_EQ(platform::CurrentResourceScope(), platform::ModuleScopeName(c.sender)) << "the sender's, back";
    }
    for (Probe* w : {&program, &made, static_cast<Probe*>(&view)}) w->DestroyWindow();
}

}  // namespace
