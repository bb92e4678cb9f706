// The technician menus' loop as every device screen runs it: which options bring the menu back,
// which end it, a failure told once, a disconnection, an index the table lacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/kit/service/MenuLoop.h"
#include "wren/protocol/ProtocolException.h"

namespace {

using modkit::service::MenuHost;
using modkit::service::MenuLoop;
using modkit::service::MenuOption;

// What an option does when chosen.
enum Effect { kAgain, kClose, kFail, kDisconnect };

TEST(MenuLoop, EachOptionBringsTheMenuBackOrEndsItAsItSays) {
    struct Case {
        const char* name;
        std::vector<int> choices;  // -1 is Cancel; the script ends with Cancel anyway
        std::string ran;           // the options run, in order
        int shown;                 // times the menu was shown
        int failures;
    };
    // Options: 0 again, 1 closes, 2 fails, 3 disconnects the screen; 7 is not in the table.
    const Case cases[] = {
        {"cancel at once", {-1}, "", 1, 0},
        {"again and again", {0, 0, -1}, "00", 3, 0},
        {"a closing option", {0, 1, 0}, "01", 2, 0},
        {"a failure ends it once", {2, 0}, "2", 1, 1},
        {"a disconnection ends it", {3, 0}, "3", 1, 0},
        {"an unknown index runs nothing", {7, 0, -1}, "0", 3, 0},
    };
    for (const Case& c : cases) {
        bool disconnected = false;
        int failures = 0;
        MenuHost host;
        host.reportFailure = [&](ProtocolException* e) {
            ++failures;
            disconnected = true;
            e->Delete();
        };
        host.isDisconnected = [&] { return disconnected; };
        std::string ran;
        const auto option = [&](int index, Effect effect) {
            return MenuOption{index, [&ran, &disconnected, index, effect] {
                                  ran += static_cast<char>('0' + index);
                                  if (effect == kFail) throw new ProtocolException(PROTOCOL_LINK_ERROR, 0);
                                  if (effect == kDisconnect) disconnected = true;
                                  return effect == kAgain;
                              }};
        };
        int shown = 0;
        std::size_t next = 0;
        MenuLoop::Run(host,
                      [&](int& choice) {
                          ++shown;
                          if (next >= c.choices.size() || c.choices[next] < 0) return false;
                          choice = c.choices[next++];
                          return true;
                      },
                      {option(0, kAgain), option(1, kClose), option(2, kFail), option(3, kDisconnect)});
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(failures, c.failures) << c.name;
    }
}

}  // namespace
