// The Bilevel plug-in loaded by path as the program loads it: the entries of its device screen,
// settings form and analysis view hand out their classes, and nothing else of the module leaves
// it.

#include <gtest/gtest.h>

#include "tests/modules/kit/ModuleEntriesContract.h"
#include "tests/support/TestDriver.h"

namespace {

TEST(BilevelModule, ItsEntriesHandOutItsDeviceScreenSettingsFormAndAnalysisView) {
    platform::ui::TestDriver driver;
    modulecontract::ExpectEntries({HERON_BILEVEL_PLUGIN, "bilevel", "_ZN7bilevel9ResourcesEv", "CBilevelDevice",
                                   "CPAPSettingsView", "CBilevelAnalysis"});
}

}  // namespace
