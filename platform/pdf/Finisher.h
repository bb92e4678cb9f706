#pragma once
// The last step of a document: qpdf gives the rendered pages their exact boxes, sets the least
// PDF version, the open mode and the protection, and writes the file.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pdf/Types.h"

namespace platform::pdf {

struct PageSize {
    double width = 0, height = 0;
};

// Throws std::exception with a readable text on failure.
void FinishDocument(const std::string& rendered, const std::vector<PageSize>& sizes, const DocumentInfo& info,
                    const Protection* protection, std::FILE* out);

}  // namespace platform::pdf
