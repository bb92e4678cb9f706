/*
 * Stores and loads the skeleton's data object, whose whole record is its 32-bit version number.
 */
#include "modules/skeleton/data/CSkeletonData.h"

#include "platform/core/CArchive.h"

namespace skeleton {

IMPLEMENT_SERIAL_NAMED(CSkeletonData, "CSkeletonData", CObject, 1)

void CSkeletonData::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_nVersion;
    else
        ar >> m_nVersion;
}

}  // namespace skeleton
