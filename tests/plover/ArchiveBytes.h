#pragma once
// Archive fixtures for the device data tests: bytes from hex text, storing into and loading
// from memory, and the cause of a load that fails.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"

namespace plover_test {

using Bytes = std::vector<BYTE>;

// Hex digit pairs; blanks are ignored.
inline Bytes Hex(const std::string& hex) {
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<BYTE>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline Bytes Stored(const std::function<void(CArchive&)>& body) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    body(ar);
    ar.Close();
    return file.Data();
}

// Loads and returns how many bytes the body left unread.
inline std::size_t Loaded(const Bytes& bytes, const std::function<void(CArchive&)>& body) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    body(ar);
    std::size_t left = 0;
    BYTE b = 0;
    while (ar.Read(&b, 1) == 1) ++left;
    return left;
}

inline constexpr int kNoFailure = -1;
inline constexpr int kOtherFailure = -2;

// The cause of the CArchiveException* that loading raises; kNoFailure when it raises none,
// kOtherFailure for any other exception.
inline int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& body) {
    try {
        Loaded(bytes, body);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return kOtherFailure;
    } catch (...) {
        return kOtherFailure;
    }
    return kNoFailure;
}

}  // namespace plover_test
