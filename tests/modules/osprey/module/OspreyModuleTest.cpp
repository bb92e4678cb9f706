// The Osprey plug-in loaded by path as the program loads it: the entries of its device screen,
// settings form and analysis view hand out their classes, and nothing else of the module leaves
// it.

#include <gtest/gtest.h>

#include "tests/modules/kit/ModuleEntriesContract.h"
#include "tests/support/TestDriver.h"

namespace {

TEST(OspreyModule, ItsEntriesHandOutItsDeviceScreenSettingsFormAndAnalysisView) {
    platform::ui::TestDriver driver;
    modulecontract::ExpectEntries({HERON_OSPREY_PLUGIN, "osprey", "_ZN6osprey9ResourcesEv", "COspreyDevice",
                                   "CPAPSettingsView", "COspreyAnalysis"});
}

}  // namespace
