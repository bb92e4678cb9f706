// Arbitrary bytes as the print and PDF options file, parsed from memory. The keys that a read
// writes back, written into the same contents, must read back as the same options, and a
// protected setting must stay protected.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/reports/CPDFOptions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Profile.h"

namespace {

bool Same(const CPDFOptions& a, const CPDFOptions& b) {
    return a.PageBreak == b.PageBreak && a.WF_ORIENT == b.WF_ORIENT && a.DISPLAY_AS == b.DISPLAY_AS &&
           a.WF_SCALE == b.WF_SCALE && a.FL_SCALE == b.FL_SCALE && a.ONLY_WF == b.ONLY_WF && a.NC_BW == b.NC_BW &&
           a.ZOOM == b.ZOOM && a.COMPAT == b.COMPAT && a.MARGIN_FONT == b.MARGIN_FONT &&
           a.MARGIN_SIZE == b.MARGIN_SIZE && a.ENCRYPT == b.ENCRYPT && a.GetPassword() == b.GetPassword();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ProfileDocument file(std::string(reinterpret_cast<const char*>(data), size));
    bool missing = false;
    const CPDFOptions first = CPDFOptions::FromDocument(file, missing);
    first.WriteTo(file);
    bool missingAgain = false;
    const CPDFOptions again = CPDFOptions::FromDocument(file, missingAgain);
    // A value read as text ends at a NUL byte, with the blanks before it: written back they
    // become the line's end and are trimmed on the next read, as the platform's reader does.
    const bool nul = std::memchr(data, 0, size) != nullptr;
    if (!nul && !Same(first, again)) std::abort();

    CString back;
    if (!first.GetPassword().IsEmpty() &&
        (!CPDFOptions::UnscramblePassword(CPDFOptions::ScramblePassword(first.GetPassword()), back) ||
         back != first.GetPassword()))
        std::abort();
    return 0;
}
