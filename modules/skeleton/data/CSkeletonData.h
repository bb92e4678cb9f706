#pragma once
// The skeleton's data object: nothing but its version, stored as every data class stores its
// version first. It lives in the module's data library, which the program may link and create
// by name.

#include "platform/core/CObject.h"

namespace skeleton {

class CSkeletonData : public CObject {
    DECLARE_SERIAL(CSkeletonData)

public:
    void Serialize(CArchive& ar) override;

    int m_nVersion = 1;
};

}  // namespace skeleton
