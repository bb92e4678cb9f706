#pragma once
// Protection laid over a finished document: qpdf writes it again, encrypted (AES-256), with the
// permissions asked for.

#include <cstdio>
#include <string>

#include "platform/pdf/Types.h"

namespace platform::pdf {

// Reads the document at `path` and writes its protected copy to `out`. Throws std::exception
// with a readable text on failure.
void ProtectDocument(const std::string& path, const Protection& protection, std::FILE* out);

}  // namespace platform::pdf
