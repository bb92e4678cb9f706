#pragma once
// Inside the window layer: text between the framework's strings and Qt's.

#include <QString>

#include "platform/core/CString.h"

namespace platform::ui::detail {

inline QString ToQ(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}
inline QString ToQ(const char16_t* s) {
    return s ? QString::fromUtf16(s) : QString();
}
inline CString FromQ(const QString& s) {
    return CString(
        std::u16string(reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())));
}

}  // namespace platform::ui::detail
