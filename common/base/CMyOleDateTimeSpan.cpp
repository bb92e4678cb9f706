/*
 * Archives time spans by handing them to the framework's span operators.
 */
#include "common/base/CMyOleDateTimeSpan.h"

#include "platform/core/CArchive.h"

CArchive& operator<<(CArchive& ar, const CMyOleDateTimeSpan& span) {
    // Without the cast, overload resolution would pick this operator again and recurse endlessly.
    return ar << static_cast<const COleDateTimeSpan&>(span);
}

CArchive& operator>>(CArchive& ar, CMyOleDateTimeSpan& span) {
    return ar >> static_cast<COleDateTimeSpan&>(span);
}
