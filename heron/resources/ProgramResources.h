#pragma once
// The program's own resource module: its text table, and the module that the resource chain
// falls back to when a language module lacks a text or template.

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/WinTypes.h"

namespace heron {

// Filled from the text table on first use; lives for the whole run.
platform::ResourceTable& ProgramResources();

// Makes the program's resources the chain's own module and the current one (the state at
// start-up, before the interface language is loaded).
void RegisterStringTable();

// The text number of a device model's name: 2400 → 2079 ... 2490 → 2698; any other code → 2070.
UINT ModelNameTextId(int deviceCode);
// That text through the resource chain, so in the interface language.
CString ModelName(int deviceCode);

}  // namespace heron
