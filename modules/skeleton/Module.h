#pragma once
// The skeleton module's resource table and the numbers in it.

#include "platform/core/ResourceChain.h"
#include "platform/core/WinTypes.h"

namespace skeleton {

inline constexpr UINT IDS_SKELETON_NAME = 30001;
inline constexpr UINT IDD_SKELETON_VIEW = 30002;
inline constexpr UINT IDC_SKELETON_NAME = 30003;

// Filled from resources/ while the module loads; in the chain as the module's own.
platform::ResourceTable& Resources();

}  // namespace skeleton
